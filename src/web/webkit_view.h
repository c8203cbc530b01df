// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The real web view: a WebKitWebView behind the WebView seam. Start at
// Navigate and at the signal handlers in webkit_view.cpp: they turn the
// engine's signals into the three events the windows handle, and deal with
// what the engine leaves to its embedder (new windows, downloads, printing,
// mail addresses, a crashed page, refused certificates). A page reaches the
// mail program, the save dialog and the print dialog only by the user's own
// press (user_gestures.h), and cannot keep the user from leaving it
// (stuck_page.h). The view is set up as the engine options made before it
// say (webkit_context.h); with a content blocker it loads its first page
// once the rules apply.
#include "web/content_blocker.h"
#include "web/desktop_color_scheme.h"
#include "web/downloads.h"
#include "web/print_dialog.h"
#include "web/stuck_page.h"
#include "web/tab_out_of_page.h"
#include "web/user_gestures.h"
#include "web/web_process_watchdog.h"
#include "web/web_view.h"

#include <webkit2/webkit2.h>

#include <memory>
#include <optional>
#include <string>

namespace veloxa {

class WebKitView : public WebView {
 public:
  // Uses the program's shared context (webkit_context.h). The chooser asks
  // where downloads go; tests pass one of their own.
  explicit WebKitView(SaveLocationChooser choose_save_location = AskSaveLocation);
  ~WebKitView() override;

  void Navigate(const std::string& address) override;
  bool GoBack() override;
  bool GoForward() override;
  void Stop() override;
  void Refresh() override;

  // The current page's address; empty before the first load.
  std::string LocationURL() const override;
  // The page's title; a page without one gives its address, as the old
  // control did. Empty before the first load.
  const std::string& LocationName() const override { return location_name_; }

  bool Busy() const override;
  int RunningDownloads() const override { return downloads_->Running(); }
  void CancelDownloads() override { downloads_->CancelRunning(); }
  void OpenStatusText(const std::string& text) override { downloads_->OpenSaved(text); }

  void SetFocus() override;
  Gtk::Widget& widget() override { return *widget_; }

  void Find(const std::string& text) override;
  void FindNext() override;
  void FindPrevious() override;
  void EndFind() override;
  double Zoom() const override;
  void SetZoom(double level) override;

  // The watchdog that ends a web process over its memory limit: told when
  // a page may have moved to another process, and asked why a process
  // ended. It must outlive the view.
  void SetMemoryWatchdog(WebProcessWatchdog* watchdog) { memory_watchdog_ = watchdog; }

  // Loading progress is reported on this scale.
  static constexpr std::int32_t kProgressScale = 10000;

 private:
  static void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self);
  static gboolean OnLoadFailed(WebKitWebView* view, WebKitLoadEvent event, gchar* uri, GError* error, gpointer self);
  static gboolean OnTlsErrors(WebKitWebView* view, gchar* uri, GTlsCertificate* certificate,
                              GTlsCertificateFlags errors, gpointer self);
  static void OnProgress(GObject* view, GParamSpec* property, gpointer self);
  static void OnMouseTarget(WebKitWebView* view, WebKitHitTestResult* hit, guint modifiers, gpointer self);
  static gboolean OnDecidePolicy(WebKitWebView* view, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                 gpointer self);
  static GtkWidget* OnCreate(WebKitWebView* view, WebKitNavigationAction* action, gpointer self);
  static void OnTerminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer self);
  static gboolean OnKeyPress(GtkWidget* view, GdkEventKey* event, gpointer self);
  static void OnTitleOrAddress(GObject* view, GParamSpec* property, gpointer self);
  static gboolean OnPagePrint(WebKitWebView* view, WebKitPrintOperation* operation, gpointer self);
  static void OnFoundText(WebKitFindController* finder, guint matches, gpointer self);
  static void OnFailedToFindText(WebKitFindController* finder, gpointer self);
  static void OnMatchPlace(GObject* view, GAsyncResult* result, gpointer self);

  void OpenMailProgram(const std::string& address);
  void ReportErrorSoon(const std::string& message);
  void MarkCurrentMatch(bool marked);
  void ShowDownloadedShare(std::optional<double> share);
  void LoadWaitingAddress();
  void StartSpellChecking();
  // Opens the print dialog once the event at hand is done.
  void PrintSoon();

  WebKitWebView* view_;
  Gtk::Widget* widget_;
  WebKitFindController* finder_;
  // The matches the last search counted, and whether the engine is now
  // only moving from one to the next.
  unsigned matches_ = 0;
  bool stepping_ = false;
  WebKitUserStyleSheet* current_match_style_ = nullptr;
  // The question where the match found lies, cancelled with the view.
  GCancellable* match_place_asked_ = g_cancellable_new();
  bool current_match_marked_ = false;
  std::unique_ptr<ContentBlocker> blocker_;
  std::unique_ptr<DesktopColorScheme> color_scheme_;
  // Whether the page's text fields are checked, until the first page ends.
  std::optional<bool> spell_checking_;
  // The address given before the blocker was ready.
  std::optional<std::string> waiting_address_;
  std::unique_ptr<UserGestures> gestures_;
  std::unique_ptr<Downloads> downloads_;
  std::unique_ptr<TabOutOfPage> tab_out_;
  std::unique_ptr<PrintDialog> print_dialog_;
  std::unique_ptr<StuckPage> stuck_;
  std::string hovered_link_;
  // The title, or the address of a page without one; taken from the
  // engine only when either changes, since an address may be megabytes.
  std::string location_name_;
  bool committed_ = false;
  // The load failed: its end is not a finished document. The error page
  // shown in its place finishes as a document of its own.
  bool failed_ = false;
  std::int32_t last_progress_ = -1;
  guint print_source_ = 0;
  WebProcessWatchdog* memory_watchdog_ = nullptr;
  // The error the window is yet to be told.
  std::string error_;
  guint error_source_ = 0;
};

}  // namespace veloxa
