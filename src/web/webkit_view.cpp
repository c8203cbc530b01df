// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/webkit_view.h"

#include "core/address.h"
#include "web/error_pages.h"
#include "web/mail_program.h"
#include "web/spell_checking.h"
#include "web/webkit_context.h"

#include <gdk/gdkkeysyms.h>
#include <gio/gio.h>
#include <gtkmm/widget.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace veloxa {
namespace {

constexpr guint32 kFindOptions = WEBKIT_FIND_OPTIONS_CASE_INSENSITIVE | WEBKIT_FIND_OPTIONS_WRAP_AROUND;
constexpr const char* kFindWorld = "veloxa-find";
constexpr const char* kMatchPlaceScript =
    "(() => { const s = getSelection(); if (!s.rangeCount) return null;"
    " const r = s.getRangeAt(0).getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; })()";
constexpr const char* kCurrentMatchStyle =
    "::selection { background-color: #ff8c00 !important; color: #000000 !important; }";

constexpr const char* kMailNotOpened = "Could not open the mail program";

bool IsMailto(const std::string& address) { return g_ascii_strncasecmp(address.c_str(), "mailto:", 7) == 0; }

// A response to save rather than show: a type the engine cannot show, or
// one the server marks as an attachment.
bool ShouldDownload(WebKitResponsePolicyDecision* decision) {
  if (!webkit_response_policy_decision_is_main_frame_main_resource(decision)) return false;
  if (!webkit_response_policy_decision_is_mime_type_supported(decision)) return true;
  SoupMessageHeaders* headers =
      webkit_uri_response_get_http_headers(webkit_response_policy_decision_get_response(decision));
  if (!headers) return false;
  char* disposition = nullptr;
  bool attachment = soup_message_headers_get_content_disposition(headers, &disposition, nullptr) &&
                    g_ascii_strcasecmp(disposition, "attachment") == 0;
  g_free(disposition);
  return attachment;
}

WebKitHardwareAccelerationPolicy PolicyFor(HardwareAcceleration acceleration) {
  switch (acceleration) {
    case HardwareAcceleration::kOnDemand:
      return WEBKIT_HARDWARE_ACCELERATION_POLICY_ON_DEMAND;
    case HardwareAcceleration::kAlways:
      return WEBKIT_HARDWARE_ACCELERATION_POLICY_ALWAYS;
    case HardwareAcceleration::kNever:
      break;
  }
  return WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER;
}

WebKitWebView* NewView() {
  const EngineOptions& options = CurrentEngineOptions();
  auto* view = WEBKIT_WEB_VIEW(g_object_ref_sink(webkit_web_view_new_with_context(SharedWebContext())));
  // Never by default: the view keeps its size when the window is smaller
  // and is cut off at the window's edge, and the composited path then paints
  // the page shifted.
  WebKitSettings* settings = webkit_web_view_get_settings(view);
  webkit_settings_set_hardware_acceleration_policy(settings, PolicyFor(options.hardware_acceleration));
  // Zooming a page makes its pictures larger with its text, or the text
  // would run out of the boxes laid out for it.
  webkit_settings_set_zoom_text_only(settings, FALSE);
  return view;
}

}  // namespace

WebKitView::WebKitView(SaveLocationChooser choose_save_location)
    : view_(NewView()),
      widget_(Glib::wrap(GTK_WIDGET(view_))),
      finder_(webkit_web_view_get_find_controller(view_)),
      spell_checking_(CurrentEngineOptions().spell_checking) {
  if (const auto& rules = CurrentEngineOptions().content_blocker_rules; !rules.empty()) {
    blocker_ = std::make_unique<ContentBlocker>(webkit_web_view_get_user_content_manager(view_), rules,
                                                [this] { LoadWaitingAddress(); });
  }
  color_scheme_ = std::make_unique<DesktopColorScheme>();
  gestures_ = std::make_unique<UserGestures>(view_);
  downloads_ = std::make_unique<Downloads>(
      view_, *gestures_, std::move(choose_save_location),
      [this](const std::string& text) { signal_status_text_change(text); },
      [this](std::optional<double> share) { ShowDownloadedShare(share); });
  tab_out_ = std::make_unique<TabOutOfPage>(GTK_WIDGET(view_));
  print_dialog_ = std::make_unique<PrintDialog>(view_);
  stuck_ = std::make_unique<StuckPage>(view_, [this](const std::string& text) { signal_status_text_change(text); });
  g_signal_connect(view_, "load-changed", G_CALLBACK(OnLoadChanged), this);
  g_signal_connect(view_, "load-failed", G_CALLBACK(OnLoadFailed), this);
  g_signal_connect(view_, "load-failed-with-tls-errors", G_CALLBACK(OnTlsErrors), this);
  g_signal_connect(view_, "notify::estimated-load-progress", G_CALLBACK(OnProgress), this);
  g_signal_connect(view_, "mouse-target-changed", G_CALLBACK(OnMouseTarget), this);
  g_signal_connect(view_, "decide-policy", G_CALLBACK(OnDecidePolicy), this);
  g_signal_connect(view_, "create", G_CALLBACK(OnCreate), this);
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(OnTerminated), this);
  // Runs before the engine's own key handler, which would hand an unused
  // Ctrl+P back to the window a moment later as File > Print.
  g_signal_connect(view_, "key-press-event", G_CALLBACK(OnKeyPress), this);
  g_signal_connect(view_, "notify::title", G_CALLBACK(OnTitleOrAddress), this);
  g_signal_connect(view_, "notify::uri", G_CALLBACK(OnTitleOrAddress), this);
  g_signal_connect(view_, "print", G_CALLBACK(OnPagePrint), this);
  current_match_style_ = webkit_user_style_sheet_new(kCurrentMatchStyle, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                                     WEBKIT_USER_STYLE_LEVEL_USER, nullptr, nullptr);
  g_signal_connect(finder_, "found-text", G_CALLBACK(OnFoundText), this);
  g_signal_connect(finder_, "failed-to-find-text", G_CALLBACK(OnFailedToFindText), this);
}

WebKitView::~WebKitView() {
  if (print_source_) g_source_remove(print_source_);
  if (error_source_) g_source_remove(error_source_);
  g_signal_handlers_disconnect_by_data(finder_, this);
  g_cancellable_cancel(match_place_asked_);
  g_object_unref(match_place_asked_);
  webkit_user_style_sheet_unref(current_match_style_);
  g_signal_handlers_disconnect_by_data(view_, this);
  color_scheme_.reset();
  blocker_.reset();
  stuck_.reset();
  print_dialog_.reset();
  tab_out_.reset();
  downloads_.reset();
  gestures_.reset();
  // Destroying the widget takes it out of its window and frees its wrapper.
  gtk_widget_destroy(GTK_WIDGET(view_));
  g_object_unref(view_);
}

void WebKitView::Navigate(const std::string& address) {
  std::string uri = CompleteAddress(address);
  // The address the user typed or picked is the user's own: a mail address
  // opens the mail program, a file to save asks where.
  if (IsMailto(uri)) {
    OpenMailProgram(uri);
    return;
  }
  // A page must not load before the blocker's rules apply to it.
  if (blocker_ && !blocker_->settled()) {
    waiting_address_ = address;
    return;
  }
  stuck_->Leave([this, uri] {
    gestures_->StartsNext(UserGestures::Starter::kProgram);
    webkit_web_view_load_uri(view_, uri.c_str());
  });
}

bool WebKitView::GoBack() {
  if (!webkit_web_view_can_go_back(view_)) return false;
  stuck_->Leave([this] { webkit_web_view_go_back(view_); });
  return true;
}

bool WebKitView::GoForward() {
  if (!webkit_web_view_can_go_forward(view_)) return false;
  stuck_->Leave([this] { webkit_web_view_go_forward(view_); });
  return true;
}

void WebKitView::LoadWaitingAddress() {
  if (std::optional<std::string> address = std::exchange(waiting_address_, std::nullopt)) Navigate(*address);
}

void WebKitView::StartSpellChecking() {
  // Loading the dictionaries holds the main loop for a while: the first
  // page is shown before, and nothing is typed into it until it is.
  if (std::optional<bool> on = std::exchange(spell_checking_, std::nullopt))
    ApplySpellChecking(SharedWebContext(), *on);
}

void WebKitView::Stop() {
  waiting_address_.reset();
  webkit_web_view_stop_loading(view_);
  stuck_->Leave(nullptr);
}

void WebKitView::Refresh() {
  stuck_->Leave([this] { webkit_web_view_reload(view_); });
}

std::string WebKitView::LocationURL() const {
  const gchar* uri = webkit_web_view_get_uri(view_);
  return uri ? uri : "";
}

void WebKitView::OnTitleOrAddress(GObject*, GParamSpec*, gpointer self) {
  auto* me = static_cast<WebKitView*>(self);
  const gchar* title = webkit_web_view_get_title(me->view_);
  std::string name = title && *title ? title : me->LocationURL();
  if (name == me->location_name_) return;
  me->location_name_ = std::move(name);
  me->signal_title_change(me->location_name_);
}

void WebKitView::SetFocus() { gtk_widget_grab_focus(GTK_WIDGET(view_)); }

void WebKitView::Find(const std::string& text) {
  stepping_ = false;
  MarkCurrentMatch(true);
  // Counting stops there: beyond it the count tells the user nothing more.
  webkit_find_controller_search(finder_, text.c_str(), kFindOptions, kMostMatchesCounted);
}

// The engine counts one match when it moves to the next: the search's own
// count still holds.
void WebKitView::FindNext() {
  stepping_ = true;
  webkit_find_controller_search_next(finder_);
}

void WebKitView::FindPrevious() {
  stepping_ = true;
  webkit_find_controller_search_previous(finder_);
}
void WebKitView::EndFind() {
  webkit_find_controller_search_finish(finder_);
  MarkCurrentMatch(false);
}

// The match found is the page's selection, which the engine paints in the
// faint colour of a page without the focus while the user types in the
// find box, below the other matches' bright yellow, so that one of those
// looks current. While the box is open it has a colour of its own.
void WebKitView::MarkCurrentMatch(bool marked) {
  if (marked == current_match_marked_) return;
  current_match_marked_ = marked;
  WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(view_);
  if (marked)
    webkit_user_content_manager_add_style_sheet(content, current_match_style_);
  else
    webkit_user_content_manager_remove_style_sheet(content, current_match_style_);
}

void WebKitView::OnFoundText(WebKitFindController*, guint matches, gpointer self) {
  auto* me = static_cast<WebKitView*>(self);
  // The engine says G_MAXUINT for more than it counted.
  if (!me->stepping_) me->matches_ = std::min(matches, kMostMatchesCounted + 1);
  me->signal_find_result(me->matches_);
  // The match found is the page's selection; the page's scripts do not see
  // this world.
  webkit_web_view_evaluate_javascript(me->view_, kMatchPlaceScript, -1, kFindWorld, nullptr, me->match_place_asked_,
                                      OnMatchPlace, me);
}

void WebKitView::OnMatchPlace(GObject* view, GAsyncResult* result, gpointer self) {
  JSCValue* place = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, nullptr);
  // Cancelled with the view, or a page with nothing selected any more.
  if (!place) return;
  if (jsc_value_is_array(place)) {
    double edges[4] = {};
    for (guint edge = 0; edge < 4; ++edge) {
      JSCValue* value = jsc_value_object_get_property_at_index(place, edge);
      edges[edge] = jsc_value_to_double(value);
      g_object_unref(value);
    }
    const double zoom = webkit_web_view_get_zoom_level(WEBKIT_WEB_VIEW(view));
    const auto pixels = [zoom](double css) { return static_cast<int>(std::lround(css * zoom)); };
    static_cast<WebKitView*>(self)->signal_find_match_place(
        Gdk::Rectangle(pixels(edges[0]), pixels(edges[1]), pixels(edges[2]), pixels(edges[3])));
  }
  g_object_unref(place);
}

void WebKitView::OnFailedToFindText(WebKitFindController*, gpointer self) {
  auto* me = static_cast<WebKitView*>(self);
  me->matches_ = 0;
  me->signal_find_result(0);
}

bool WebKitView::Busy() const { return webkit_web_view_is_loading(view_); }

double WebKitView::Zoom() const { return webkit_web_view_get_zoom_level(view_); }
void WebKitView::SetZoom(double level) { webkit_web_view_set_zoom_level(view_, level); }

void WebKitView::OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
  auto* me = static_cast<WebKitView*>(self);
  switch (event) {
    case WEBKIT_LOAD_STARTED:
      me->gestures_->LoadStarted();
      me->committed_ = false;
      me->failed_ = false;
      me->hovered_link_.clear();
      [[fallthrough]];
    case WEBKIT_LOAD_REDIRECTED:
      me->signal_status_text_change("Opening page " + me->LocationURL());
      break;
    case WEBKIT_LOAD_COMMITTED:
      me->gestures_->PageShown();
      me->stuck_->PageShown();
      me->committed_ = true;
      if (me->memory_watchdog_) me->memory_watchdog_->Refresh();
      break;
    case WEBKIT_LOAD_FINISHED: {
      me->StartSpellChecking();
      bool document = me->committed_ && !me->failed_;
      me->failed_ = false;
      me->signal_status_text_change("Done");
      // The bar empties once nothing is loading.
      me->last_progress_ = 0;
      me->signal_progress_change(0, kProgressScale);
      if (document) me->signal_document_complete();
      break;
    }
  }
}

gboolean WebKitView::OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar*, GError*, gpointer self) {
  static_cast<WebKitView*>(self)->failed_ = true;
  // The engine's own handler shows its error page.
  return FALSE;
}

gboolean WebKitView::OnTlsErrors(WebKitWebView* view, gchar* uri, GTlsCertificate*, GTlsCertificateFlags errors,
                                 gpointer self) {
  static_cast<WebKitView*>(self)->failed_ = true;
  std::string html = CertificatePage(uri ? uri : "", errors);
  webkit_web_view_load_alternate_html(view, html.c_str(), uri, nullptr);
  return TRUE;
}

void WebKitView::OnProgress(GObject*, GParamSpec*, gpointer self) {
  auto* me = static_cast<WebKitView*>(self);
  auto progress =
      static_cast<std::int32_t>(std::lround(webkit_web_view_get_estimated_load_progress(me->view_) * kProgressScale));
  if (progress == me->last_progress_) return;
  me->last_progress_ = progress;
  me->signal_progress_change(progress, kProgressScale);
}

// The bar shows the downloads' share while they run and empties when they
// end, as it does at the end of a page.
void WebKitView::ShowDownloadedShare(std::optional<double> share) {
  const auto progress = static_cast<std::int32_t>(std::lround(share.value_or(0) * kProgressScale));
  if (progress == last_progress_) return;
  last_progress_ = progress;
  signal_progress_change(progress, kProgressScale);
}

void WebKitView::OnMouseTarget(WebKitWebView*, WebKitHitTestResult* hit, guint, gpointer self) {
  auto* me = static_cast<WebKitView*>(self);
  const gchar* link = webkit_hit_test_result_context_is_link(hit) ? webkit_hit_test_result_get_link_uri(hit) : nullptr;
  std::string text = link ? link : "";
  // The engine reports every change of target; the status changes only
  // when the pointer enters or leaves a link.
  if (text == me->hovered_link_) return;
  me->hovered_link_ = text;
  me->signal_status_text_change(text);
}

gboolean WebKitView::OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                    gpointer self) {
  auto* me = static_cast<WebKitView*>(self);
  switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION:
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION: {
      WebKitNavigationAction* action =
          webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
      const UserGestures::Starter starter = me->gestures_->Note(action);
      const gchar* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
      if (!uri || !IsMailto(uri)) return FALSE;
      // Once per press of the user's; a page's own tries (a timer, a
      // script's click, a frame) are dropped without a word.
      if (me->gestures_->Allow(starter)) me->OpenMailProgram(uri);
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
    case WEBKIT_POLICY_DECISION_TYPE_RESPONSE:
      if (!ShouldDownload(WEBKIT_RESPONSE_POLICY_DECISION(decision))) return FALSE;
      webkit_policy_decision_download(decision);
      return TRUE;
  }
  return FALSE;
}

GtkWidget* WebKitView::OnCreate(WebKitWebView* view, WebKitNavigationAction* action, gpointer self) {
  // No second window: the page it asks for opens here. A window opened
  // empty for a script to write into has nothing to show here.
  WebKitURIRequest* request = webkit_navigation_action_get_request(action);
  const gchar* uri = webkit_uri_request_get_uri(request);
  if (!uri || !*uri || g_strcmp0(uri, "about:blank") == 0) return nullptr;
  // The engine takes the load here for one of its own; the user's click on
  // the link started it all the same.
  if (webkit_navigation_action_is_user_gesture(action))
    static_cast<WebKitView*>(self)->gestures_->StartsNext(UserGestures::Starter::kUser);
  webkit_web_view_load_request(view, request);
  return nullptr;
}

void WebKitView::OnTerminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer self) {
  auto* me = static_cast<WebKitView*>(self);
  // Ended to leave the page: the user's command has gone on instead.
  if (me->stuck_->Ended()) return;
  if (me->memory_watchdog_) {
    me->memory_watchdog_->Refresh();
    if (reason == WEBKIT_WEB_PROCESS_CRASHED && me->memory_watchdog_->TakeEnded())
      reason = WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT;
  }
  std::string address = me->LocationURL();
  if (address.empty()) address = "about:blank";
  std::string html = StoppedPage(address, reason);
  // Loading starts a new web process, so the view stays usable.
  webkit_web_view_load_alternate_html(view, html.c_str(), address.c_str(), nullptr);
}

gboolean WebKitView::OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer self) {
  auto* me = static_cast<WebKitView*>(self);
  bool ctrl_only = (event->state & gtk_accelerator_get_default_mod_mask()) == GDK_CONTROL_MASK;
  if (!ctrl_only || (event->keyval != GDK_KEY_p && event->keyval != GDK_KEY_P)) return FALSE;
  // The press is spent on this print: the page's own print() gets none of it.
  me->gestures_->AllowRightAfterPress();
  me->PrintSoon();
  return TRUE;
}

gboolean WebKitView::OnPagePrint(WebKitWebView*, WebKitPrintOperation*, gpointer self) {
  auto* me = static_cast<WebKitView*>(self);
  // A page that prints by itself, from a timer, would open the dialog
  // again after every answer.
  if (me->gestures_->AllowRightAfterPress()) me->PrintSoon();
  // Handled here: the engine's own dialog would hold the main window back.
  return TRUE;
}

void WebKitView::PrintSoon() {
  if (print_source_) return;
  print_source_ = g_idle_add(
      [](gpointer data) -> gboolean {
        auto* view = static_cast<WebKitView*>(data);
        view->print_source_ = 0;
        view->print_dialog_->Open();
        return G_SOURCE_REMOVE;
      },
      this);
}

void WebKitView::OpenMailProgram(const std::string& address) {
  const Status opened = veloxa::OpenMailProgram(gtk_widget_get_display(GTK_WIDGET(view_)), address);
  if (opened) return;
  signal_status_text_change(kMailNotOpened);
  ReportErrorSoon(opened.error());
}

// Once the engine's signal at hand is done: the window shows the error in a
// box whose own main loop would run inside it.
void WebKitView::ReportErrorSoon(const std::string& message) {
  error_ = message;
  if (error_source_) return;
  error_source_ = g_idle_add(
      [](gpointer data) -> gboolean {
        auto* view = static_cast<WebKitView*>(data);
        view->error_source_ = 0;
        view->signal_error(std::exchange(view->error_, {}));
        return G_SOURCE_REMOVE;
      },
      this);
}

}  // namespace veloxa
