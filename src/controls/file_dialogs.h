// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The system's open and save dialogs. Each is modal and answers with the
// file the user chose, or with nothing when the user cancelled.
#include <filesystem>
#include <optional>
#include <string>

namespace Gtk {
class Window;
}

namespace veloxa {

class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  // `filter` is written as the program writes it (core/file_filter.h); its
  // first choice is the one selected. The open dialog starts in `folder`,
  // the save dialog on `file` (its folder, and its name to take or change);
  // an empty path leaves the start to the dialog.
  virtual std::optional<std::filesystem::path> ShowOpen(const std::string& filter, const std::filesystem::path& folder,
                                                        Gtk::Window* parent) = 0;
  virtual std::optional<std::filesystem::path> ShowSave(const std::string& filter, const std::filesystem::path& file,
                                                        Gtk::Window* parent) = 0;
};

// GTK's file chooser. The save dialog asks before it replaces a file.
// While one exists, every GTK file chooser of the program, also the one the
// engine opens for a page's file field, hands the keys typed at once after
// the "/" that opens its location box to that box.
class GtkFileDialogs : public FileDialogs {
 public:
  GtkFileDialogs();
  ~GtkFileDialogs() override;
  GtkFileDialogs(const GtkFileDialogs&) = delete;
  GtkFileDialogs& operator=(const GtkFileDialogs&) = delete;

  std::optional<std::filesystem::path> ShowOpen(const std::string& filter, const std::filesystem::path& folder,
                                                Gtk::Window* parent) override;
  std::optional<std::filesystem::path> ShowSave(const std::string& filter, const std::filesystem::path& file,
                                                Gtk::Window* parent) override;

 private:
  unsigned long press_hook_ = 0;
  unsigned long release_hook_ = 0;
};

}  // namespace veloxa
