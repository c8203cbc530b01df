// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Ends a web process that holds more memory than its limit, checked as each
// second of the program's clock begins, on the clock's own wake-up. A page
// can fill gigabytes a second, so the check must come that often; the
// engine's own check reads the process's whole map of memory, milliseconds
// of a page at rest, while this one reads the kernel's running counts of
// the process's anonymous memory and swap (/proc/<pid>/status).
//
// The web processes are the program's descendants of the engine's name
// (the sandbox starts them through bwrap). Looking for them walks every
// process of the machine, so it happens only when told: when a page is
// committed, which is when the engine may have moved it to a new process,
// and when one has ended.
#include "core/clock.h"
#include "core/unique_fd.h"

#include <sigc++/connection.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace veloxa {

class WebProcessWatchdog {
 public:
  // The engine's web process, as the kernel names it (15 characters).
  static constexpr const char* kWebProcessName = "WebKitWebProces";

  // Watches processes below this one named `process_name`; a limit of 0
  // watches nothing and never wakes.
  WebProcessWatchdog(Clock& clock, std::uint32_t limit_mb, std::string process_name = kWebProcessName);
  ~WebProcessWatchdog();
  WebProcessWatchdog(const WebProcessWatchdog&) = delete;
  WebProcessWatchdog& operator=(const WebProcessWatchdog&) = delete;

  // Looks for the web processes again.
  void Refresh();

  // Whether a process was ended for its memory since the last call: the
  // engine reports a process ended from outside as crashed. An end older
  // than a few seconds is not reported, since the process may have shown
  // no page (one the engine kept for going back).
  bool TakeEnded();

 private:
  // Both held from when the process was found: the end cannot reach
  // another process that took its number meanwhile, and each second's
  // reading walks no path.
  struct Watched {
    UniqueFd handle;
    UniqueFd status;
  };

  void Check();
  // The memory the process holds; none once it has gone.
  static std::optional<std::uint64_t> MemoryKib(const Watched& process);

  Clock& clock_;
  const std::uint64_t limit_kib_;
  const std::string process_name_;
  std::vector<Watched> watched_;
  sigc::connection seconds_;
  // When the last process was ended for its memory and not yet reported,
  // on the clock's monotonic scale.
  std::int64_t ended_at_ms_ = -1;
};

}  // namespace veloxa
