// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Saving what the engine cannot show. The user picks every file in a save
// dialog; the engine's own choice (the Downloads folder, replacing a file of
// the same name) is never used. A page gets the dialog only for what the
// user started (user_gestures.h); what it starts by itself is dropped.
#include "web/user_gestures.h"

#include <webkit2/webkit2.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace Gtk {
class Window;
}

namespace veloxa {

// Where the user chose to save a download; nothing when they cancelled. A
// file that exists is chosen only once the user agreed to replace it.
using SaveAnswer = std::function<void(std::optional<std::filesystem::path>)>;

// A question the user has not answered yet. Destroying it closes it; its
// answer then never comes.
class SaveQuestion {
 public:
  virtual ~SaveQuestion() = default;
};

// Asks where to save a download that the server names `suggested_name` and
// returns at once; the answer comes later, once. May answer at once and
// return nothing.
using SaveLocationChooser = std::function<std::unique_ptr<SaveQuestion>(const std::string& suggested_name,
                                                                        Gtk::Window* parent, SaveAnswer answer)>;

// The real chooser: a save dialog above `parent` that asks before replacing
// a file. The rest of the program goes on while it is open: the main window
// can still be used and closed.
std::unique_ptr<SaveQuestion> AskSaveLocation(const std::string& suggested_name, Gtk::Window* parent,
                                              SaveAnswer answer);

// Handles the downloads that one web view starts, from the choice of the
// file to the result. While they run, `report` gets their name, size and
// speed as a short status text and `share` how much of them has come (from
// 0 to 1, nothing once none runs or while a size is unknown); at the end
// `report` gets the result.
class Downloads {
 public:
  Downloads(WebKitWebView* view, UserGestures& gestures, SaveLocationChooser choose,
            std::function<void(const std::string&)> report, std::function<void(std::optional<double>)> share);
  ~Downloads();
  Downloads(const Downloads&) = delete;
  Downloads& operator=(const Downloads&) = delete;

  // Downloads saving to the file the user chose, not yet ended.
  int Running() const;
  // Cancels those; each removes what it saved so far.
  void CancelRunning();
  // The status text of a saved download opens the file with the desktop's
  // program for its type; any other text opens nothing.
  void OpenSaved(const std::string& status_text);

 private:
  struct Pending {
    // Started by a page on its own: cancelled, and nothing is reported.
    bool refused = false;
    bool failed = false;
    // Has a destination: saving.
    bool running = false;
    std::unique_ptr<SaveQuestion> question;
  };

  static void OnStarted(WebKitWebContext* context, WebKitDownload* download, gpointer self);
  static gboolean OnDecideDestination(WebKitDownload* download, gchar* suggested, gpointer self);
  static void OnFailed(WebKitDownload* download, GError* error, gpointer self);
  static void OnFinished(WebKitDownload* download, gpointer self);
  static void OnReceivedData(WebKitDownload* download, guint64 length, gpointer self);

  void Answer(WebKitDownload* download, const std::optional<std::filesystem::path>& target);
  Gtk::Window* Toplevel() const;
  void ReportProgress();
  void ReportSaved(WebKitDownload* download);
  bool ReportShort(WebKitDownload* download);

  WebKitWebView* view_;
  UserGestures& gestures_;
  SaveLocationChooser choose_;
  std::function<void(const std::string&)> report_;
  std::function<void(std::optional<double>)> share_;
  // Downloads in flight, each holding a reference until it ends.
  std::map<WebKitDownload*, Pending> pending_;
  // Data comes in many small pieces: the status text changes at most this
  // often.
  static constexpr gint64 kReportEveryUs = 250 * 1000;
  gint64 last_report_us_ = 0;
  // The last saved download's status text and file, which a click on that
  // text opens.
  std::string saved_text_;
  std::filesystem::path saved_file_;
};

}  // namespace veloxa
