// SPDX-License-Identifier: GPL-3.0-or-later
#include "x11/start_program.h"

#include "core/error_text.h"

#include <glib.h>
#include <signal.h>
#include <spawn.h>

#include <string>

extern char** environ;

namespace veloxa {
namespace {

// A file or folder the user may read but not run is refused with EACCES,
// which "permission denied" would leave the user to puzzle out.
std::string SpawnReason(int error) { return error == EACCES ? "it may not be run as a program" : ErrorReason(error); }

class SpawnSetup {
 public:
  SpawnSetup() {
    posix_spawn_file_actions_init(&actions_);
    posix_spawn_file_actions_addclosefrom_np(&actions_, 3);
    posix_spawnattr_init(&attributes_);
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes_, &all);
    posix_spawnattr_setsigmask(&attributes_, &none);
    posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSID);
  }
  ~SpawnSetup() {
    posix_spawnattr_destroy(&attributes_);
    posix_spawn_file_actions_destroy(&actions_);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  const posix_spawn_file_actions_t* actions() const { return &actions_; }
  const posix_spawnattr_t* attributes() const { return &attributes_; }

 private:
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attributes_;
};

}  // namespace

Status SpawnProgram(const std::filesystem::path& path, pid_t& pid) {
  std::string file = path.string();
  if (file.empty()) return Status::Error("No program was named.");
  SpawnSetup setup;
  char* argv[] = {file.data(), nullptr};
  // posix_spawn, unlike execvp, does not hand a file without a known format
  // to /bin/sh: such a file is reported as no program.
  int error = posix_spawn(&pid, file.c_str(), setup.actions(), setup.attributes(), argv, environ);
  if (error != 0) return Status::Error("Cannot start " + Quoted(path) + ": " + SpawnReason(error) + ".");
  g_child_watch_add(
      pid, [](GPid child, gint, gpointer) { g_spawn_close_pid(child); }, nullptr);
  return Status::Ok();
}

}  // namespace veloxa
