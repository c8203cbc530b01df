// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/user_gestures.h"

#include <algorithm>

namespace veloxa {
namespace {

// More than a page can start between one navigation of the user's and the
// download it becomes.
constexpr std::size_t kNotedLimit = 32;

// How long after a press its page may still act on it: the web's transient
// activation, in microseconds.
constexpr gint64 kRightAfterPress = 5 * G_USEC_PER_SEC;

}  // namespace

UserGestures::UserGestures(WebKitWebView* view) : view_(view) {
  g_signal_connect(view_, "button-press-event", G_CALLBACK(OnPress), this);
  g_signal_connect(view_, "key-press-event", G_CALLBACK(OnPress), this);
  g_signal_connect(view_, "context-menu", G_CALLBACK(OnContextMenu), this);
}

UserGestures::~UserGestures() { g_signal_handlers_disconnect_by_data(view_, this); }

void UserGestures::StartsNext(Starter starter) { next_ = starter; }

void UserGestures::LoadStarted() { next_.reset(); }

void UserGestures::PageShown() { noted_.clear(); }

UserGestures::Starter UserGestures::Note(WebKitNavigationAction* action) {
  Starter starter = webkit_navigation_action_is_user_gesture(action) ? Starter::kUser : Starter::kPage;
  if (next_) starter = *next_;
  next_.reset();
  Remember(webkit_uri_request_get_uri(webkit_navigation_action_get_request(action)), starter);
  return starter;
}

UserGestures::Starter UserGestures::StarterOf(WebKitDownload* download) {
  const gchar* uri = webkit_uri_request_get_uri(webkit_download_get_request(download));
  auto found = std::find_if(noted_.begin(), noted_.end(), [&](const Noted& noted) { return uri && noted.uri == uri; });
  if (found == noted_.end()) return Starter::kPage;
  const Starter starter = found->starter;
  noted_.erase(found);
  return starter;
}

bool UserGestures::Allow(Starter starter) {
  switch (starter) {
    case Starter::kProgram:
      return true;
    case Starter::kUser:
      if (!press_unused_) return false;
      press_unused_ = false;
      return true;
    case Starter::kPage:
      return false;
  }
  return false;
}

bool UserGestures::AllowRightAfterPress() {
  if (!press_unused_ || g_get_monotonic_time() - press_time_ > kRightAfterPress) return false;
  press_unused_ = false;
  return true;
}

void UserGestures::Remember(const char* uri, Starter starter) {
  if (!uri || starter == Starter::kPage) return;
  if (noted_.size() == kNotedLimit) noted_.pop_front();
  noted_.push_back({uri, starter});
}

gboolean UserGestures::OnPress(GtkWidget*, GdkEvent* event, gpointer self) {
  // A double click brings an event of its own after its two presses.
  if (event->type == GDK_BUTTON_PRESS || event->type == GDK_KEY_PRESS) {
    auto* me = static_cast<UserGestures*>(self);
    me->press_unused_ = true;
    me->press_time_ = g_get_monotonic_time();
  }
  return FALSE;
}

gboolean UserGestures::OnContextMenu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult* hit,
                                     gpointer self) {
  // The menu's download items save what the user pointed at.
  auto* me = static_cast<UserGestures*>(self);
  if (webkit_hit_test_result_context_is_link(hit))
    me->Remember(webkit_hit_test_result_get_link_uri(hit), Starter::kUser);
  if (webkit_hit_test_result_context_is_image(hit))
    me->Remember(webkit_hit_test_result_get_image_uri(hit), Starter::kUser);
  if (webkit_hit_test_result_context_is_media(hit))
    me->Remember(webkit_hit_test_result_get_media_uri(hit), Starter::kUser);
  return FALSE;
}

}  // namespace veloxa
