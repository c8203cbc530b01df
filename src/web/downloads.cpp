#include "web/downloads.h"

#include <glibmm/miscutils.h>
#include <gtkmm/filechooserdialog.h>
#include <gtkmm/window.h>

#include <utility>

namespace veloxa {

std::optional<std::filesystem::path> AskSaveLocation(const std::string& suggested_name,
                                                     Gtk::Window* parent) {
  Gtk::FileChooserDialog dialog("Save As", Gtk::FILE_CHOOSER_ACTION_SAVE);
  if (parent) dialog.set_transient_for(*parent);
  dialog.set_modal(true);
  dialog.add_button("_Cancel", Gtk::RESPONSE_CANCEL);
  dialog.add_button("_Save", Gtk::RESPONSE_ACCEPT);
  dialog.set_default_response(Gtk::RESPONSE_ACCEPT);
  dialog.set_do_overwrite_confirmation(true);
  std::string folder = Glib::get_user_special_dir(Glib::USER_DIRECTORY_DOWNLOAD);
  dialog.set_current_folder(folder.empty() ? Glib::get_home_dir() : folder);
  dialog.set_current_name(suggested_name);
  if (dialog.run() != Gtk::RESPONSE_ACCEPT) return std::nullopt;
  std::string chosen = dialog.get_filename();
  if (chosen.empty()) return std::nullopt;
  return std::filesystem::path(chosen);
}

Downloads::Downloads(WebKitWebView* view, SaveLocationChooser choose,
                     std::function<void(const std::string&)> report)
    : view_(view), choose_(std::move(choose)), report_(std::move(report)) {
  g_signal_connect(webkit_web_view_get_context(view_), "download-started",
                   G_CALLBACK(OnStarted), this);
}

Downloads::~Downloads() {
  g_signal_handlers_disconnect_by_data(webkit_web_view_get_context(view_), this);
  for (auto& [download, pending] : pending_) {
    g_signal_handlers_disconnect_by_data(download, this);
    // Nobody is left to ask where it goes.
    if (pending.ask_source) {
      g_source_remove(pending.ask_source);
      webkit_download_cancel(download);
    }
    g_object_unref(download);
  }
}

void Downloads::OnStarted(WebKitWebContext*, WebKitDownload* download, gpointer self) {
  auto* me = static_cast<Downloads*>(self);
  // The context is shared: only downloads of this view are ours.
  if (webkit_download_get_web_view(download) != me->view_) return;
  me->pending_.emplace(WEBKIT_DOWNLOAD(g_object_ref(download)), Pending{});
  g_signal_connect(download, "decide-destination", G_CALLBACK(OnDecideDestination), me);
  g_signal_connect(download, "failed", G_CALLBACK(OnFailed), me);
  g_signal_connect(download, "finished", G_CALLBACK(OnFinished), me);
}

gboolean Downloads::OnDecideDestination(WebKitDownload* download, gchar* suggested, gpointer self) {
  auto* me = static_cast<Downloads*>(self);
  auto found = me->pending_.find(download);
  if (found == me->pending_.end()) return FALSE;
  // The dialog runs a main loop of its own; it runs from idle, not inside
  // the engine's signal. The download waits until it has a destination.
  struct Question {
    Downloads* downloads;
    WebKitDownload* download;
    std::string suggested;
  };
  std::string name = suggested && *suggested ? suggested : "download";
  found->second.ask_source = g_idle_add_full(
      G_PRIORITY_DEFAULT_IDLE,
      [](gpointer data) -> gboolean {
        auto* question = static_cast<Question*>(data);
        question->downloads->pending_.at(question->download).ask_source = 0;
        question->downloads->Ask(question->download, question->suggested);
        return G_SOURCE_REMOVE;
      },
      new Question{me, WEBKIT_DOWNLOAD(g_object_ref(download)), std::move(name)},
      [](gpointer data) {
        auto* question = static_cast<Question*>(data);
        g_object_unref(question->download);
        delete question;
      });
  return TRUE;
}

void Downloads::Ask(WebKitDownload* download, const std::string& suggested) {
  std::optional<std::filesystem::path> target = choose_(suggested, Toplevel());
  if (!target) {
    webkit_download_cancel(download);
    return;
  }
  std::error_code ignored;
  // The chooser returns an existing file only when the user agreed to
  // replace it; a file that appears after the choice is left alone and the
  // download fails instead.
  webkit_download_set_allow_overwrite(download, std::filesystem::exists(*target, ignored));
  webkit_download_set_destination(download, target->c_str());
}

void Downloads::OnFailed(WebKitDownload* download, GError* error, gpointer self) {
  auto* me = static_cast<Downloads*>(self);
  auto found = me->pending_.find(download);
  if (found == me->pending_.end()) return;
  found->second.failed = true;
  if (g_error_matches(error, WEBKIT_DOWNLOAD_ERROR, WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER)) {
    me->report_("Download cancelled");
  } else {
    me->report_(std::string("Download failed: ") + error->message);
  }
}

void Downloads::OnFinished(WebKitDownload* download, gpointer self) {
  auto* me = static_cast<Downloads*>(self);
  auto found = me->pending_.find(download);
  if (found == me->pending_.end()) return;
  if (!found->second.failed) {
    const gchar* destination = webkit_download_get_destination(download);
    me->report_(std::string("Download complete: ") + (destination ? destination : ""));
  }
  if (found->second.ask_source) g_source_remove(found->second.ask_source);
  me->pending_.erase(found);
  g_signal_handlers_disconnect_by_data(download, me);
  g_object_unref(download);
}

Gtk::Window* Downloads::Toplevel() const {
  GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view_));
  if (!gtk_widget_is_toplevel(top) || !GTK_IS_WINDOW(top)) return nullptr;
  return Glib::wrap(GTK_WINDOW(top));
}

}  // namespace veloxa
