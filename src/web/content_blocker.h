// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The user's content blocker: a rule list in the engine's content-blocker
// format (JSON), compiled by the engine's content-filter store once and kept
// compiled in the cache folder under the list's checksum, so that later
// starts only load it. A list that cannot be read or compiled is reported
// on standard error, and the pages load without it.
#include <webkit2/webkit2.h>

#include <filesystem>
#include <functional>
#include <string>

namespace veloxa {

class ContentBlocker {
 public:
  // Starts loading the rules for `manager`; `settled` runs once, when they
  // apply or it is clear that they will not.
  ContentBlocker(WebKitUserContentManager* manager, const std::filesystem::path& rules, std::function<void()> settled);
  ~ContentBlocker();
  ContentBlocker(const ContentBlocker&) = delete;
  ContentBlocker& operator=(const ContentBlocker&) = delete;

  bool settled() const { return settled_; }

  // Where the compiled lists are kept: $XDG_CACHE_HOME/veloxa/content-blocker.
  static std::filesystem::path StoreFolder();

 private:
  static void OnLoaded(GObject* store, GAsyncResult* result, gpointer self);
  static void OnCompiled(GObject* store, GAsyncResult* result, gpointer self);
  static void OnIdentifiers(GObject* store, GAsyncResult* result, gpointer kept);

  void Compile();
  void Use(WebKitUserContentFilter* filter);
  void GiveUp(const std::string& why);
  void Settle();

  WebKitUserContentManager* manager_;
  std::filesystem::path rules_;
  std::function<void()> on_settled_;
  WebKitUserContentFilterStore* store_;
  GCancellable* cancellable_;
  GBytes* source_ = nullptr;
  std::string identifier_;
  bool settled_ = false;
};

}  // namespace veloxa
