// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The printer dialog and the print job behind it: the user picks a printer
// (or a file), and the text goes to it as one document.
#include "core/status.h"

#include <gtkmm/printsettings.h>

#include <string>

namespace Gtk {
class Window;
}

namespace veloxa {

class PrintService {
 public:
  virtual ~PrintService() = default;
  // Shows the printer dialog; when the user prints, sends `text` as one job
  // named `job`. Lines end at CR LF, CR or LF; a line too long for the page
  // wraps at words, and the text runs on over as many pages as it needs.
  // A cancelled dialog prints nothing and is no failure.
  virtual Status PrintText(const std::string& job, const std::string& text, Gtk::Window* parent) = 0;
};

// GTK's print dialog and print operation. Text is printed in a plain
// 10-point monospace font from the top left of the printable area. The
// dialog offers the printer and settings chosen last in this run.
class GtkPrintService : public PrintService {
 public:
  Status PrintText(const std::string& job, const std::string& text, Gtk::Window* parent) override;

 private:
  Glib::RefPtr<Gtk::PrintSettings> last_settings_;
};

}  // namespace veloxa
