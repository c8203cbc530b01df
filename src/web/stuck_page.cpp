// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/stuck_page.h"

#include <utility>

namespace veloxa {
namespace {

// How long the engine's report of an unresponsive web process must last
// before the page counts as stuck: a page busy for a moment is left alone.
constexpr guint kUnresponsiveMs = 5000;

}  // namespace

StuckPage::StuckPage(WebKitWebView* view, Report report) : view_(view), report_(std::move(report)) {
  g_signal_connect(view_, "notify::is-web-process-responsive", G_CALLBACK(OnResponsive), this);
  g_signal_connect(view_, "script-dialog", G_CALLBACK(OnScriptDialog), this);
}

StuckPage::~StuckPage() {
  if (unresponsive_source_) g_source_remove(unresponsive_source_);
  if (end_source_) g_source_remove(end_source_);
  g_signal_handlers_disconnect_by_data(view_, this);
  if (shown_source_) g_source_remove(shown_source_);
  if (shown_) g_object_remove_weak_pointer(G_OBJECT(shown_), reinterpret_cast<gpointer*>(&shown_));
  ForgetDialogs();
}

void StuckPage::Leave(Go go) {
  if (hung_) {
    command_ = std::move(go);
    End();
    return;
  }
  closed_while_leaving_ = false;
  if (dialog_) {
    // The page's loads wait for its answer.
    webkit_script_dialog_close(dialog_);
    if (shown_) gtk_widget_destroy(shown_);
    ForgetDialogs();
    closed_while_leaving_ = true;
  }
  leaving_ = static_cast<bool>(go);
  if (!go) return;
  command_ = go;
  go();
}

bool StuckPage::Ended() {
  if (unresponsive_source_) g_source_remove(unresponsive_source_);
  if (end_source_) g_source_remove(end_source_);
  unresponsive_source_ = end_source_ = 0;
  hung_ = leaving_ = closed_while_leaving_ = false;
  ForgetDialogs();
  const bool ended_here = ending_;
  ending_ = false;
  Go go = std::exchange(command_, nullptr);
  if (!ended_here || !go) return false;
  go();
  return true;
}

void StuckPage::PageShown() {
  leaving_ = false;
  if (!ending_) command_ = nullptr;
  if (dialog_) {
    webkit_script_dialog_unref(dialog_);
    dialog_ = nullptr;
  }
}

void StuckPage::End() {
  ending_ = true;
  webkit_web_view_terminate_web_process(view_);
}

void StuckPage::ForgetDialogs() {
  for (WebKitScriptDialog** dialog : {&dialog_, &held_}) {
    if (*dialog) webkit_script_dialog_unref(*dialog);
    *dialog = nullptr;
  }
}

void StuckPage::OnResponsive(GObject*, GParamSpec*, gpointer self) {
  auto* me = static_cast<StuckPage*>(self);
  if (!webkit_web_view_get_is_web_process_responsive(me->view_)) {
    if (!me->unresponsive_source_ && !me->hung_)
      me->unresponsive_source_ = g_timeout_add(kUnresponsiveMs, OnUnresponsiveLong, me);
    return;
  }
  if (me->unresponsive_source_) g_source_remove(me->unresponsive_source_);
  me->unresponsive_source_ = 0;
  if (!me->hung_) return;
  me->hung_ = false;
  me->report_("");
}

gboolean StuckPage::OnUnresponsiveLong(gpointer self) {
  auto* me = static_cast<StuckPage*>(self);
  me->unresponsive_source_ = 0;
  me->hung_ = true;
  me->report_(kNotResponding);
  return G_SOURCE_REMOVE;
}

gboolean StuckPage::OnScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer self) {
  auto* me = static_cast<StuckPage*>(self);
  if (me->held_ || me->ending_) return TRUE;
  // The question before leaving a page belongs to the leaving itself.
  const bool left =
      me->leaving_ && webkit_script_dialog_get_dialog_type(dialog) != WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM;
  if (left && !me->closed_while_leaving_) {
    // Unanswered, the dialog closes when this returns.
    me->closed_while_leaving_ = true;
    return TRUE;
  }
  if (left) {
    me->held_ = webkit_script_dialog_ref(dialog);
    // Not inside the engine's own call.
    me->end_source_ = g_idle_add(OnEndSoon, me);
    return TRUE;
  }
  if (me->dialog_) webkit_script_dialog_unref(me->dialog_);
  me->dialog_ = webkit_script_dialog_ref(dialog);
  // The engine shows it.
  GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(me->view_));
  me->window_default_ = GTK_IS_WINDOW(top) ? gtk_window_get_default_widget(GTK_WINDOW(top)) : nullptr;
  if (!me->shown_source_) me->shown_source_ = g_idle_add(OnDialogShown, me);
  return FALSE;
}

gboolean StuckPage::OnEndSoon(gpointer self) {
  auto* me = static_cast<StuckPage*>(self);
  me->end_source_ = 0;
  me->End();
  return G_SOURCE_REMOVE;
}

// The engine has put its dialog into the page and made its button the
// window's default.
gboolean StuckPage::OnDialogShown(gpointer self) {
  auto* me = static_cast<StuckPage*>(self);
  me->shown_source_ = 0;
  gtk_container_forall(
      GTK_CONTAINER(me->view_),
      [](GtkWidget* child, gpointer data) {
        auto* page = static_cast<StuckPage*>(data);
        if (page->shown_ || g_strcmp0(G_OBJECT_TYPE_NAME(child), "WebKitScriptDialogImpl") != 0) return;
        page->shown_ = child;
        g_object_add_weak_pointer(G_OBJECT(child), reinterpret_cast<gpointer*>(&page->shown_));
      },
      me);
  GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(me->view_));
  if (me->window_default_ && GTK_IS_WINDOW(top)) gtk_window_set_default(GTK_WINDOW(top), me->window_default_);
  return G_SOURCE_REMOVE;
}

}  // namespace veloxa
