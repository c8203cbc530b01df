// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The print dialog for a web view's page. It is not modal: a modal dialog
// holds back the main window's close box, and one run in a main loop of its
// own keeps the program from ending while it is open. There is one at a
// time; asking again brings it forward.
#include <webkit2/webkit2.h>

namespace veloxa {

class PrintDialog {
 public:
  explicit PrintDialog(WebKitWebView* view);
  // An open dialog closes with the view: nothing is printed.
  ~PrintDialog();
  PrintDialog(const PrintDialog&) = delete;
  PrintDialog& operator=(const PrintDialog&) = delete;

  // Opens the dialog above the view's window; the page prints once the
  // user answers Print.
  void Open();

 private:
  static void OnResponse(GtkDialog* dialog, gint response, gpointer self);
  void Close();

  WebKitWebView* view_;
  GtkWidget* dialog_ = nullptr;
};

}  // namespace veloxa
