// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/content_blocker.h"

#include "core/text_file.h"

#include <glibmm/miscutils.h>

#include <iostream>
#include <memory>
#include <utility>

namespace veloxa {
namespace {

// The largest lists in use, converted, are a few tens of megabytes.
constexpr std::size_t kRulesReadLimit = 256 * 1024 * 1024;

bool Cancelled(const GError* error) { return g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED); }

}  // namespace

std::filesystem::path ContentBlocker::StoreFolder() {
  return std::filesystem::path(Glib::get_user_cache_dir()) / "veloxa" / "content-blocker";
}

ContentBlocker::ContentBlocker(WebKitUserContentManager* manager, const std::filesystem::path& rules,
                               std::function<void()> settled)
    : manager_(WEBKIT_USER_CONTENT_MANAGER(g_object_ref(manager))),
      rules_(rules),
      on_settled_(std::move(settled)),
      store_(webkit_user_content_filter_store_new(StoreFolder().c_str())),
      cancellable_(g_cancellable_new()) {
  FileRead read = ReadFileBytes(rules_, kRulesReadLimit);
  if (read.outcome != FileRead::Outcome::Read) {
    GiveUp(read.outcome == FileRead::Outcome::Missing ? "there is no such file" : read.error);
    return;
  }
  // Named by its content: an edited list is compiled again, an unchanged
  // one is loaded as it was compiled.
  gchar* checksum = g_compute_checksum_for_data(G_CHECKSUM_SHA256, reinterpret_cast<const guchar*>(read.bytes.data()),
                                                read.bytes.size());
  identifier_ = std::string("rules-") + checksum;
  g_free(checksum);
  auto* bytes = new std::string(std::move(read.bytes));
  source_ = g_bytes_new_with_free_func(
      bytes->data(), bytes->size(), [](gpointer text) { delete static_cast<std::string*>(text); }, bytes);
  webkit_user_content_filter_store_load(store_, identifier_.c_str(), cancellable_, OnLoaded, this);
}

ContentBlocker::~ContentBlocker() {
  // The callbacks still to come see the cancellation and leave this alone.
  g_cancellable_cancel(cancellable_);
  g_object_unref(cancellable_);
  if (source_) g_bytes_unref(source_);
  g_object_unref(store_);
  g_object_unref(manager_);
}

void ContentBlocker::OnLoaded(GObject* store, GAsyncResult* result, gpointer self) {
  GError* error = nullptr;
  WebKitUserContentFilter* filter =
      webkit_user_content_filter_store_load_finish(WEBKIT_USER_CONTENT_FILTER_STORE(store), result, &error);
  if (Cancelled(error)) return g_error_free(error);
  auto* me = static_cast<ContentBlocker*>(self);
  if (!filter) {
    // Not compiled yet, or compiled by an engine of another version.
    g_error_free(error);
    me->Compile();
    return;
  }
  me->Use(filter);
}

void ContentBlocker::Compile() {
  webkit_user_content_filter_store_save(store_, identifier_.c_str(), source_, cancellable_, OnCompiled, this);
}

void ContentBlocker::OnCompiled(GObject* store, GAsyncResult* result, gpointer self) {
  GError* error = nullptr;
  WebKitUserContentFilter* filter =
      webkit_user_content_filter_store_save_finish(WEBKIT_USER_CONTENT_FILTER_STORE(store), result, &error);
  if (Cancelled(error)) return g_error_free(error);
  auto* me = static_cast<ContentBlocker*>(self);
  if (!filter) {
    me->GiveUp(error->message);
    g_error_free(error);
    return;
  }
  me->Use(filter);
  // The lists compiled from earlier versions of the file are of no use.
  // The clean-up needs nothing of this object, which may be gone by then.
  webkit_user_content_filter_store_fetch_identifiers(me->store_, nullptr, OnIdentifiers,
                                                     new std::string(me->identifier_));
}

void ContentBlocker::OnIdentifiers(GObject* store, GAsyncResult* result, gpointer kept) {
  const std::unique_ptr<std::string> in_use(static_cast<std::string*>(kept));
  gchar** identifiers =
      webkit_user_content_filter_store_fetch_identifiers_finish(WEBKIT_USER_CONTENT_FILTER_STORE(store), result);
  if (!identifiers) return;
  for (gchar** identifier = identifiers; *identifier; ++identifier) {
    if (*in_use != *identifier)
      webkit_user_content_filter_store_remove(WEBKIT_USER_CONTENT_FILTER_STORE(store), *identifier, nullptr, nullptr,
                                              nullptr);
  }
  g_strfreev(identifiers);
}

void ContentBlocker::Use(WebKitUserContentFilter* filter) {
  webkit_user_content_manager_add_filter(manager_, filter);
  webkit_user_content_filter_unref(filter);
  Settle();
}

void ContentBlocker::GiveUp(const std::string& why) {
  std::cerr << "veloxa: " << rules_.string() << ": the content blocker's rules cannot be used (" << why
            << "); pages load without the blocker\n";
  Settle();
}

void ContentBlocker::Settle() {
  settled_ = true;
  if (on_settled_) std::exchange(on_settled_, nullptr)();
}

}  // namespace veloxa
