#include "web/webkit_context.h"

#include "core/drive_c.h"

#include <filesystem>
#include <system_error>

namespace veloxa {
namespace {

WebKitWebContext* CreateContext() {
  const std::filesystem::path cache = MapDriveC(kCacheFolder);
  const std::filesystem::path data = cache / "Site Data";
  const std::filesystem::path cookies = MapDriveC(kCookiesFolder);
  std::error_code ignored;
  // The engine does not create the cookie file's folder itself; when this
  // fails the engine still runs, with cookies kept in memory only.
  std::filesystem::create_directories(cookies, ignored);

  WebKitWebsiteDataManager* manager = webkit_website_data_manager_new(
      "base-cache-directory", cache.c_str(), "base-data-directory", data.c_str(), nullptr);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(manager);
  webkit_cookie_manager_set_persistent_storage(webkit_website_data_manager_get_cookie_manager(manager),
                                               (cookies / "cookies.sqlite").c_str(),
                                               WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
  g_object_unref(manager);
  // Must be set before the first web process starts; off by default.
  webkit_web_context_set_sandbox_enabled(context, TRUE);
  return context;
}

}  // namespace

WebKitWebContext* SharedWebContext() {
  static WebKitWebContext* const context = CreateContext();
  return context;
}

}  // namespace veloxa
