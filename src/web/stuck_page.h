// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A page must not keep the user from leaving it: by an endless script, which
// keeps its web process from answering, or by script dialogs, which hold
// the page's loads back until they are answered. The view goes through
// Leave for every command the user gives it.
//
// When the engine reports the web process unresponsive and it stays so for
// a while, the status says so, and the next command ends that web process
// and then goes on. A script dialog open when the user leaves, or opened
// before the next page is shown, is closed; a page that opens another one
// in that time has its web process ended too.
//
// The engine shows a script dialog in the page and makes its button the
// window's default; the window's own default button stays the default, so
// Enter in the address box still goes there.
#include <webkit2/webkit2.h>

#include <functional>
#include <string>

namespace veloxa {

class StuckPage {
 public:
  using Report = std::function<void(const std::string& status)>;
  using Go = std::function<void()>;

  static constexpr const char* kNotResponding = "The page is not responding: Stop ends it";

  StuckPage(WebKitWebView* view, Report report);
  ~StuckPage();
  StuckPage(const StuckPage&) = delete;
  StuckPage& operator=(const StuckPage&) = delete;

  // Carries out the user's command `go`, past whatever holds the page. An
  // empty `go` only stops the page: a web process ended for it shows as
  // stopped.
  void Leave(Go go);
  // The web process has ended. True when it was ended here to carry out a
  // command, which has then been carried out.
  bool Ended();
  // A new page is shown: the one the user left is gone.
  void PageShown();

 private:
  static void OnResponsive(GObject* view, GParamSpec* property, gpointer self);
  static gboolean OnUnresponsiveLong(gpointer self);
  static gboolean OnScriptDialog(WebKitWebView* view, WebKitScriptDialog* dialog, gpointer self);
  static gboolean OnEndSoon(gpointer self);
  static gboolean OnDialogShown(gpointer self);

  void End();
  void ForgetDialogs();

  WebKitWebView* view_;
  Report report_;
  guint unresponsive_source_ = 0;
  guint end_source_ = 0;
  guint shown_source_ = 0;
  // The engine has reported the web process unresponsive for long enough.
  bool hung_ = false;
  // The user has asked to leave; the next page is not shown yet.
  bool leaving_ = false;
  // A script dialog has been closed since.
  bool closed_while_leaving_ = false;
  // The web process is being ended.
  bool ending_ = false;
  // The command being carried out while leaving or ending.
  Go command_;
  // The page's last script dialog; the page waits for its answer while it
  // is open.
  WebKitScriptDialog* dialog_ = nullptr;
  // What the engine shows of it in the page, while it does.
  GtkWidget* shown_ = nullptr;
  // The window's default button before the engine's dialog took its place.
  GtkWidget* window_default_ = nullptr;
  // A dialog asked for while leaving, left unanswered until the web process
  // has ended, so that the page asks for nothing more.
  WebKitScriptDialog* held_ = nullptr;
};

}  // namespace veloxa
