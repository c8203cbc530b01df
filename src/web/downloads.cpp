// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/downloads.h"

#include "web/download_status.h"

#include <gdk/gdk.h>
#include <glibmm/fileutils.h>
#include <glibmm/miscutils.h>
#include <gtkmm/filechooserdialog.h>
#include <gtkmm/messagedialog.h>
#include <gtkmm/window.h>

#include <utility>
#include <vector>

namespace veloxa {
namespace {

// The save dialog and the question before replacing a file are not modal:
// a modal dialog holds back the main window's close box, and one run in a
// main loop of its own keeps the program from ending while it is open.
class SaveDialog : public SaveQuestion {
 public:
  SaveDialog(const std::string& suggested_name, Gtk::Window* parent, SaveAnswer answer)
      : dialog_("Save As", Gtk::FILE_CHOOSER_ACTION_SAVE), answer_(std::move(answer)) {
    if (parent) dialog_.set_transient_for(*parent);
    dialog_.add_button("_Cancel", Gtk::RESPONSE_CANCEL);
    dialog_.add_button("_Save", Gtk::RESPONSE_ACCEPT);
    dialog_.set_default_response(Gtk::RESPONSE_ACCEPT);
    std::string folder = Glib::get_user_special_dir(Glib::USER_DIRECTORY_DOWNLOAD);
    dialog_.set_current_folder(folder.empty() ? Glib::get_home_dir() : folder);
    dialog_.set_current_name(suggested_name);
    dialog_.signal_response().connect(sigc::mem_fun(*this, &SaveDialog::OnDialogResponse));
    dialog_.present();
  }

  ~SaveDialog() override {
    if (answer_source_) g_source_remove(answer_source_);
  }

 private:
  void OnDialogResponse(int response) {
    const std::string chosen = response == Gtk::RESPONSE_ACCEPT ? dialog_.get_filename() : "";
    if (!chosen.empty() && Glib::file_test(chosen, Glib::FILE_TEST_EXISTS)) {
      AskToReplace(chosen);
      return;
    }
    Give(chosen.empty() ? std::nullopt : std::optional<std::filesystem::path>(chosen));
  }

  void AskToReplace(const std::string& chosen) {
    chosen_ = chosen;
    replace_ = std::make_unique<Gtk::MessageDialog>(
        dialog_, "A file named \"" + Glib::path_get_basename(chosen) + "\" already exists. Do you want to replace it?",
        false, Gtk::MESSAGE_QUESTION, Gtk::BUTTONS_NONE, false);
    replace_->set_title("Confirm Save As");
    replace_->set_secondary_text("The file already exists in \"" + Glib::path_get_dirname(chosen) +
                                 "\". Replacing it will overwrite its contents.");
    replace_->add_button("_Cancel", Gtk::RESPONSE_CANCEL);
    replace_->add_button("_Replace", Gtk::RESPONSE_ACCEPT);
    replace_->set_default_response(Gtk::RESPONSE_CANCEL);
    replace_->signal_response().connect(sigc::mem_fun(*this, &SaveDialog::OnReplaceResponse));
    replace_->present();
  }

  // Saying no goes back to the choice of a file.
  void OnReplaceResponse(int response) {
    replace_->hide();
    if (response == Gtk::RESPONSE_ACCEPT) Give(chosen_);
  }

  // The answer may end this question: it comes once the dialog's signal is
  // done with it.
  void Give(std::optional<std::filesystem::path> target) {
    dialog_.hide();
    chosen_ = std::move(target);
    answer_source_ = g_idle_add(Answer, this);
  }

  static gboolean Answer(gpointer self) {
    auto* me = static_cast<SaveDialog*>(self);
    me->answer_source_ = 0;
    SaveAnswer answer = std::move(me->answer_);
    std::optional<std::filesystem::path> chosen = std::move(me->chosen_);
    answer(std::move(chosen));
    return G_SOURCE_REMOVE;
  }

  Gtk::FileChooserDialog dialog_;
  std::unique_ptr<Gtk::MessageDialog> replace_;
  SaveAnswer answer_;
  std::optional<std::filesystem::path> chosen_;
  guint answer_source_ = 0;
};

}  // namespace

std::unique_ptr<SaveQuestion> AskSaveLocation(const std::string& suggested_name, Gtk::Window* parent,
                                              SaveAnswer answer) {
  return std::make_unique<SaveDialog>(suggested_name, parent, std::move(answer));
}

Downloads::Downloads(WebKitWebView* view, UserGestures& gestures, SaveLocationChooser choose,
                     std::function<void(const std::string&)> report, std::function<void(std::optional<double>)> share)
    : view_(view),
      gestures_(gestures),
      choose_(std::move(choose)),
      report_(std::move(report)),
      share_(std::move(share)) {
  g_signal_connect(webkit_web_view_get_context(view_), "download-started", G_CALLBACK(OnStarted), this);
}

Downloads::~Downloads() {
  g_signal_handlers_disconnect_by_data(webkit_web_view_get_context(view_), this);
  for (auto& [download, pending] : pending_) {
    g_signal_handlers_disconnect_by_data(download, this);
    // Nobody is left to answer where it goes; a download with a
    // destination goes on.
    if (pending.question) webkit_download_cancel(download);
    g_object_unref(download);
  }
}

void Downloads::OnStarted(WebKitWebContext*, WebKitDownload* download, gpointer self) {
  auto* me = static_cast<Downloads*>(self);
  // The context is shared: only downloads of this view are ours.
  if (webkit_download_get_web_view(download) != me->view_) return;
  const bool refused = !me->gestures_.Allow(me->gestures_.StarterOf(download));
  me->pending_.emplace(WEBKIT_DOWNLOAD(g_object_ref(download)), Pending{refused, false, false, nullptr});
  g_signal_connect(download, "decide-destination", G_CALLBACK(OnDecideDestination), me);
  g_signal_connect(download, "received-data", G_CALLBACK(OnReceivedData), me);
  g_signal_connect(download, "failed", G_CALLBACK(OnFailed), me);
  g_signal_connect(download, "finished", G_CALLBACK(OnFinished), me);
  if (refused) webkit_download_cancel(download);
}

gboolean Downloads::OnDecideDestination(WebKitDownload* download, gchar* suggested, gpointer self) {
  auto* me = static_cast<Downloads*>(self);
  auto found = me->pending_.find(download);
  if (found == me->pending_.end()) return FALSE;
  // A refused download gets no destination, not even the engine's own.
  if (found->second.refused) return TRUE;
  // The download waits until it has a destination.
  std::unique_ptr<SaveQuestion> question =
      me->choose_(suggested && *suggested ? suggested : "download", me->Toplevel(),
                  [me, download](std::optional<std::filesystem::path> target) { me->Answer(download, target); });
  // An answer given at once may have ended the download already.
  found = me->pending_.find(download);
  if (found != me->pending_.end()) found->second.question = std::move(question);
  return TRUE;
}

void Downloads::Answer(WebKitDownload* download, const std::optional<std::filesystem::path>& target) {
  // Answered: the question has nothing more to do.
  if (auto found = pending_.find(download); found != pending_.end()) found->second.question.reset();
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
  if (auto found = pending_.find(download); found != pending_.end()) found->second.running = true;
  last_report_us_ = 0;
  ReportProgress();
}

void Downloads::OnReceivedData(WebKitDownload*, guint64, gpointer self) {
  auto* me = static_cast<Downloads*>(self);
  const gint64 now = g_get_monotonic_time();
  if (me->last_report_us_ != 0 && now - me->last_report_us_ < kReportEveryUs) return;
  me->ReportProgress();
}

void Downloads::ReportProgress() {
  std::vector<DownloadProgress> running;
  for (const auto& [download, pending] : pending_) {
    if (!pending.running || pending.failed) continue;
    WebKitURIResponse* response = webkit_download_get_response(download);
    const gchar* destination = webkit_download_get_destination(download);
    gchar* name = destination ? g_filename_display_basename(destination) : g_strdup("download");
    running.push_back({name, webkit_download_get_received_data_length(download),
                       response ? webkit_uri_response_get_content_length(response) : 0,
                       webkit_download_get_elapsed_time(download)});
    g_free(name);
  }
  if (running.empty()) {
    share_(std::nullopt);
    return;
  }
  last_report_us_ = g_get_monotonic_time();
  report_(DownloadingText(running));
  share_(DownloadedShare(running).value_or(0));
}

int Downloads::Running() const {
  int running = 0;
  for (const auto& entry : pending_) running += entry.second.running && !entry.second.failed;
  return running;
}

void Downloads::CancelRunning() {
  std::vector<WebKitDownload*> running;
  for (const auto& [download, pending] : pending_) {
    if (pending.running && !pending.failed) running.push_back(download);
  }
  // Each cancel ends its download at once, which leaves the map.
  for (WebKitDownload* download : running) {
    if (pending_.count(download)) webkit_download_cancel(download);
  }
}

void Downloads::OpenSaved(const std::string& status_text) {
  if (saved_text_.empty() || status_text != saved_text_) return;
  gchar* uri = g_filename_to_uri(saved_file_.c_str(), nullptr, nullptr);
  GdkAppLaunchContext* launch = gdk_display_get_app_launch_context(gdk_display_get_default());
  GError* error = nullptr;
  // The file itself goes to the program the desktop has for its type; no
  // command is made of its name.
  if (!uri || !g_app_info_launch_default_for_uri(uri, G_APP_LAUNCH_CONTEXT(launch), &error)) {
    gchar* name = g_filename_display_basename(saved_file_.c_str());
    report_(std::string("Cannot open ") + name + ": " + (error ? error->message : "no address for the file"));
    g_free(name);
  }
  if (error) g_error_free(error);
  g_object_unref(launch);
  g_free(uri);
}

void Downloads::OnFailed(WebKitDownload* download, GError* error, gpointer self) {
  auto* me = static_cast<Downloads*>(self);
  auto found = me->pending_.find(download);
  if (found == me->pending_.end()) return;
  found->second.failed = true;
  if (found->second.refused) return;
  if (g_error_matches(error, WEBKIT_DOWNLOAD_ERROR, WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER)) {
    me->report_("Download cancelled");
  } else if (const gchar* destination = webkit_download_get_destination(download)) {
    gchar* name = g_filename_display_basename(destination);
    me->report_(std::string("Download of ") + name + " failed: " + error->message);
    g_free(name);
  } else {
    me->report_(std::string("Download failed: ") + error->message);
  }
  if (me->Running() == 0) me->share_(std::nullopt);
}

void Downloads::OnFinished(WebKitDownload* download, gpointer self) {
  auto* me = static_cast<Downloads*>(self);
  auto found = me->pending_.find(download);
  if (found == me->pending_.end()) return;
  const bool ended = !found->second.failed && !found->second.refused;
  // The question closes if it is still open: nothing is left to save.
  me->pending_.erase(found);
  g_signal_handlers_disconnect_by_data(download, me);
  if (ended && !me->ReportShort(download)) me->ReportSaved(download);
  if (me->Running() == 0) me->share_(std::nullopt);
  g_object_unref(download);
}

// The engine takes a connection the server closed early for the end of
// the file: a file shorter than the server said it is has failed, and
// goes, as a failed download's part does.
bool Downloads::ReportShort(WebKitDownload* download) {
  WebKitURIResponse* response = webkit_download_get_response(download);
  const gchar* destination = webkit_download_get_destination(download);
  const guint64 whole = response ? webkit_uri_response_get_content_length(response) : 0;
  const guint64 received = webkit_download_get_received_data_length(download);
  if (!destination || whole == 0 || received >= whole) return false;
  std::error_code ignored;
  std::filesystem::remove(destination, ignored);
  gchar* name = g_filename_display_basename(destination);
  report_(std::string("Download of ") + name + " failed: the server sent only " + PartOfWhole(received, whole));
  g_free(name);
  return true;
}

void Downloads::ReportSaved(WebKitDownload* download) {
  const gchar* destination = webkit_download_get_destination(download);
  if (!destination) return;
  saved_file_ = destination;
  gchar* name = g_filename_display_basename(destination);
  gchar* folder = g_filename_display_name(saved_file_.parent_path().c_str());
  saved_text_ = std::string("Saved ") + name + " in " + folder;
  g_free(folder);
  g_free(name);
  report_(saved_text_);
}

Gtk::Window* Downloads::Toplevel() const {
  GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view_));
  if (!gtk_widget_is_toplevel(top) || !GTK_IS_WINDOW(top)) return nullptr;
  return Glib::wrap(GTK_WINDOW(top));
}

}  // namespace veloxa
