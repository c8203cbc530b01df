#pragma once
// Saving what the engine cannot show. The user picks every file in a save
// dialog; the engine's own choice (the Downloads folder, replacing a file of
// the same name) is never used.
#include <webkit2/webkit2.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace Gtk {
class Window;
}

namespace veloxa {

// Asks where to save a download that the server names `suggested_name`.
// Nothing means the user cancelled. A file that exists is returned only
// after the user agreed to replace it.
using SaveLocationChooser = std::function<std::optional<std::filesystem::path>(
    const std::string& suggested_name, Gtk::Window* parent)>;

// The real chooser: a modal save dialog that asks before replacing a file.
std::optional<std::filesystem::path> AskSaveLocation(const std::string& suggested_name,
                                                     Gtk::Window* parent);

// Handles the downloads that one web view starts, from the choice of the
// file to the result, which goes to `report` as a short status text.
class Downloads {
 public:
  Downloads(WebKitWebView* view, SaveLocationChooser choose,
            std::function<void(const std::string&)> report);
  ~Downloads();
  Downloads(const Downloads&) = delete;
  Downloads& operator=(const Downloads&) = delete;

 private:
  struct Pending {
    guint ask_source = 0;
    bool failed = false;
  };

  static void OnStarted(WebKitWebContext* context, WebKitDownload* download, gpointer self);
  static gboolean OnDecideDestination(WebKitDownload* download, gchar* suggested, gpointer self);
  static void OnFailed(WebKitDownload* download, GError* error, gpointer self);
  static void OnFinished(WebKitDownload* download, gpointer self);

  void Ask(WebKitDownload* download, const std::string& suggested);
  Gtk::Window* Toplevel() const;

  WebKitWebView* view_;
  SaveLocationChooser choose_;
  std::function<void(const std::string&)> report_;
  // Downloads in flight, each holding a reference until it ends.
  std::map<WebKitDownload*, Pending> pending_;
};

}  // namespace veloxa
