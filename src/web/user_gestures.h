// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tells what the user started from what a page does on its own, for the
// things by which a page reaches outside itself: the mail program, the save
// dialog and the print dialog. The engine marks each navigation that a page starts while it
// handles the user's click or key press (or shortly after one); one press
// lets a page start one such thing, however many it asks for. Loads that
// the program starts (an address typed or picked, a menu) are the user's.
#include <webkit2/webkit2.h>

#include <deque>
#include <optional>
#include <string>

namespace veloxa {

class UserGestures {
 public:
  enum class Starter { kProgram, kUser, kPage };

  // Watches the user's presses in `view`.
  explicit UserGestures(WebKitWebView* view);
  ~UserGestures();
  UserGestures(const UserGestures&) = delete;
  UserGestures& operator=(const UserGestures&) = delete;

  // The next navigation is started by `starter`, whatever the engine says:
  // the program's own load, or the page of a new window that this view
  // loads in the window's place.
  void StartsNext(Starter starter);
  // A load has started; a starter set for the navigation before it is spent.
  void LoadStarted();
  // A page is shown: what it was navigated for is done.
  void PageShown();

  // Who started a navigation the engine asks about. The engine asks about
  // every navigation before it goes on, so a download that a navigation
  // becomes can be traced back to it.
  Starter Note(WebKitNavigationAction* action);
  // Who started what became this download. A download traced to nothing the
  // user or the program started is the page's.
  Starter StarterOf(WebKitDownload* download);

  // Whether what `starter` started may reach outside the page: the
  // program's always, the user's once per press, a page's never.
  bool Allow(Starter starter);
  // Whether a page's request that the engine does not trace to a press
  // (printing) may go on: once per press of the user's in the page, and only
  // right after it, within the time the web gives a press's handlers.
  bool AllowRightAfterPress();

 private:
  static gboolean OnPress(GtkWidget* view, GdkEvent* event, gpointer self);
  static gboolean OnContextMenu(WebKitWebView* view, WebKitContextMenu* menu, GdkEvent* event, WebKitHitTestResult* hit,
                                gpointer self);
  void Remember(const char* uri, Starter starter);

  struct Noted {
    std::string uri;
    Starter starter;
  };

  WebKitWebView* view_;
  std::optional<Starter> next_;
  bool press_unused_ = false;
  gint64 press_time_ = 0;
  // Navigations of the user's or the program's that may yet become
  // downloads, oldest first.
  std::deque<Noted> noted_;
};

}  // namespace veloxa
