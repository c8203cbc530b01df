// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/webkit_context.h"

#include "core/drive_c.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string_view>
#include <system_error>

namespace veloxa {
namespace {

// The engine makes its cookie file as the umask allows; made here first, it
// is the user's alone. A file that exists keeps its mode.
void CreatePrivateFile(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return;
  ::fchmod(fd, 0600);
  ::close(fd);
}

// Backup and archive programs skip a folder that holds this file
// (https://bford.info/cachedir/); the trail cleaner may delete it, and the
// next start writes it again.
void TagCacheFolder(const std::filesystem::path& cache) {
  static constexpr std::string_view kTag =
      "Signature: 8a477f597d28d172789f06886806bc55\n"
      "# This file is a cache directory tag created by Veloxa.\n"
      "# For information about cache directory tags, see https://bford.info/cachedir/\n";
  const int fd = ::open((cache / "CACHEDIR.TAG").c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return;
  const bool whole = ::write(fd, kTag.data(), kTag.size()) == static_cast<ssize_t>(kTag.size());
  ::close(fd);
  std::error_code ignored;
  if (!whole) std::filesystem::remove(cache / "CACHEDIR.TAG", ignored);
}

std::uint32_t memory_limit_mb = 0;
EngineOptions engine_options;

// The engine starts releasing caches at a third of the limit, and at half
// of it harder, as it does by default; at the limit it ends the process.
// It checks every 30 s, reading the whole /proc/self/smaps, about 8 ms of
// a page at rest: time enough for a page to take many gigabytes (one
// script fills 3.5 GB a second), so the program's own watchdog
// (web_process_watchdog.h) checks the same limit every second, cheaply.
WebKitMemoryPressureSettings* MemoryPressureSettings() {
  WebKitMemoryPressureSettings* settings = webkit_memory_pressure_settings_new();
  webkit_memory_pressure_settings_set_memory_limit(settings, memory_limit_mb);
  webkit_memory_pressure_settings_set_kill_threshold(settings, 1.0);
  return settings;
}

WebKitWebContext* NewContext(WebKitWebsiteDataManager* manager) {
  if (memory_limit_mb == 0) return webkit_web_context_new_with_website_data_manager(manager);
  WebKitMemoryPressureSettings* memory = MemoryPressureSettings();
  auto* context = WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", manager,
                                                  "memory-pressure-settings", memory, nullptr));
  webkit_memory_pressure_settings_free(memory);
  return context;
}

// A page may show the user's own pictures, music and videos, opened as
// files; the sandbox shows the web process nothing of the home folder
// unless told, and the engine refuses the home folder itself. Read only:
// a page has no business writing there.
void GiveSandboxTheUsersMedia(WebKitWebContext* context) {
  for (GUserDirectory folder :
       {G_USER_DIRECTORY_MUSIC, G_USER_DIRECTORY_PICTURES, G_USER_DIRECTORY_VIDEOS, G_USER_DIRECTORY_DOWNLOAD}) {
    const gchar* path = g_get_user_special_dir(folder);
    if (path && g_file_test(path, G_FILE_TEST_IS_DIR) && g_strcmp0(path, g_get_home_dir()) != 0)
      webkit_web_context_add_path_to_sandbox(context, path, TRUE);
  }
}

WebKitWebContext* CreateContext() {
  const std::filesystem::path cache = MapDriveC(kCacheFolder);
  const std::filesystem::path data = MapDriveC(kSiteDataFolder);
  const std::filesystem::path cookie_file = MapDriveC(kCookiesFile);
  // The folders hold the user's trail: made here, they are open to the
  // user only, whatever the engine would make of them. The engine does not
  // create the cookie file's folder itself; when that fails the engine still
  // runs, with cookies kept in memory only.
  CreatePrivateFolders(data);
  TagCacheFolder(cache);
  CreatePrivateCookieFile();

  WebKitWebsiteDataManager* manager = webkit_website_data_manager_new("base-cache-directory", cache.c_str(),
                                                                      "base-data-directory", data.c_str(), nullptr);
  WebKitWebContext* context = NewContext(manager);
  webkit_website_data_manager_set_itp_enabled(manager, TRUE);
  webkit_cookie_manager_set_persistent_storage(webkit_website_data_manager_get_cookie_manager(manager),
                                               cookie_file.c_str(), WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
  g_object_unref(manager);
  // Must be set before the first web process starts; off by default.
  webkit_web_context_set_sandbox_enabled(context, TRUE);
  GiveSandboxTheUsersMedia(context);
  return context;
}

}  // namespace

void CreatePrivateCookieFile() {
  if (CreatePrivateFolders(MapDriveC(kCookiesFolder))) CreatePrivateFile(MapDriveC(kCookiesFile));
}

void SetWebProcessMemoryLimit(std::uint32_t megabytes) { memory_limit_mb = megabytes; }

void SetEngineOptions(const EngineOptions& options) { engine_options = options; }

const EngineOptions& CurrentEngineOptions() { return engine_options; }

WebKitWebContext* SharedWebContext() {
  static WebKitWebContext* const context = CreateContext();
  return context;
}

}  // namespace veloxa
