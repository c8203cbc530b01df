// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/drive_c.h"
#include "web/browsing_data.h"
#include "web/webkit_context.h"

#include <filesystem>
#include <memory>

namespace veloxa {

namespace {

WebKitWebsiteDataManager* DataManager() { return webkit_web_context_get_website_data_manager(SharedWebContext()); }

void Cleared(GObject* manager, GAsyncResult* result, gpointer data) {
  std::unique_ptr<sigc::slot<void()>> done(static_cast<sigc::slot<void()>*>(data));
  // The trail cleaner reports no failure of its steps, and deletes the trail
  // folders' files next all the same.
  webkit_website_data_manager_clear_finish(WEBKIT_WEBSITE_DATA_MANAGER(manager), result, nullptr);
  (*done)();
}

}  // namespace

void WebKitBrowsingData::ClearWebsiteData(sigc::slot<void()> done) {
  // Every kind of data the engine keeps, not only those the cleaner knows
  // by name; a time span of 0 clears everything, however old.
  webkit_website_data_manager_clear(DataManager(), WEBKIT_WEBSITE_DATA_ALL, 0, nullptr, &Cleared,
                                    new sigc::slot<void()>(std::move(done)));
}

void WebKitBrowsingData::ReopenCookieStorage() {
  WebKitCookieManager* cookies = webkit_website_data_manager_get_cookie_manager(DataManager());
  const std::filesystem::path file = MapDriveC(kCookiesFile);
  CreatePrivateCookieFile();
  // The engine opens its storage again only when given a name other than
  // the one it has: the same file is named once by another spelling, then
  // by its own.
  const std::filesystem::path respelt = file.parent_path() / "." / file.filename();
  webkit_cookie_manager_set_persistent_storage(cookies, respelt.c_str(), WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
  webkit_cookie_manager_set_persistent_storage(cookies, file.c_str(), WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
}

}  // namespace veloxa
