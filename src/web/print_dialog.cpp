// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/print_dialog.h"

#include <glib.h>
#include <gtk/gtkunixprint.h>

#include <string>

namespace veloxa {

namespace {
// The page's title as a file name: no folder separators, no control
// characters, no dot in front that would hide the file; the printer adds
// the format's extension.
std::string FileNameForTitle(const char* title) {
  std::string name;
  if (title && g_utf8_validate(title, -1, nullptr)) {
    for (const char* at = title; *at; at = g_utf8_next_char(at)) {
      const gunichar c = g_utf8_get_char(at);
      if (c == '/') {
        name += '-';
      } else if (!g_unichar_iscntrl(c)) {
        name.append(at, g_utf8_next_char(at) - at);
      }
    }
  }
  const auto first = name.find_first_not_of(". ");
  const auto last = name.find_last_not_of(' ');
  name = first == std::string::npos ? "" : name.substr(first, last - first + 1);
  return name.empty() ? "page" : name;
}

// The user's documents folder, or the home folder where there is none.
std::string DocumentsFolder() {
  const char* documents = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS);
  if (documents && g_file_test(documents, G_FILE_TEST_IS_DIR)) return documents;
  return g_get_home_dir();
}

// "Print to File" proposes a file named after the page in the documents
// folder; other printers ignore these two settings.
void ProposeOutputFile(GtkPrintSettings* settings, const char* title) {
  gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_DIR, DocumentsFolder().c_str());
  gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_BASENAME, FileNameForTitle(title).c_str());
}
}  // namespace

PrintDialog::PrintDialog(WebKitWebView* view) : view_(view) {}

PrintDialog::~PrintDialog() { Close(); }

void PrintDialog::Open() {
  if (dialog_) {
    gtk_window_present(GTK_WINDOW(dialog_));
    return;
  }
  GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view_));
  GtkWindow* parent = gtk_widget_is_toplevel(top) && GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr;
  dialog_ = GTK_WIDGET(g_object_ref_sink(gtk_print_unix_dialog_new(nullptr, parent)));
  auto* dialog = GTK_PRINT_UNIX_DIALOG(dialog_);
  // The file printer crashes on a dialog that starts without settings.
  // Once a print has listed the printers, the dialog picks one while it is
  // made, before these settings; setting the capabilities afterwards makes
  // it take the printer's options, the proposed file among them, again.
  GtkPrintSettings* settings = gtk_print_settings_new();
  ProposeOutputFile(settings, webkit_web_view_get_title(view_));
  gtk_print_unix_dialog_set_settings(dialog, settings);
  g_object_unref(settings);
  // What the engine lays out itself when it prints.
  gtk_print_unix_dialog_set_manual_capabilities(
      dialog, static_cast<GtkPrintCapabilities>(GTK_PRINT_CAPABILITY_NUMBER_UP | GTK_PRINT_CAPABILITY_NUMBER_UP_LAYOUT |
                                                GTK_PRINT_CAPABILITY_PAGE_SET | GTK_PRINT_CAPABILITY_REVERSE |
                                                GTK_PRINT_CAPABILITY_COPIES | GTK_PRINT_CAPABILITY_COLLATE |
                                                GTK_PRINT_CAPABILITY_SCALE));
  gtk_print_unix_dialog_set_embed_page_setup(dialog, TRUE);
  g_signal_connect(dialog_, "response", G_CALLBACK(OnResponse), this);
  gtk_window_present(GTK_WINDOW(dialog_));
}

void PrintDialog::OnResponse(GtkDialog*, gint response, gpointer self) {
  auto* me = static_cast<PrintDialog*>(self);
  if (response == GTK_RESPONSE_OK) {
    auto* dialog = GTK_PRINT_UNIX_DIALOG(me->dialog_);
    WebKitPrintOperation* operation = webkit_print_operation_new(me->view_);
    GtkPrintSettings* settings = gtk_print_unix_dialog_get_settings(dialog);
    webkit_print_operation_set_print_settings(operation, settings);
    g_object_unref(settings);
    webkit_print_operation_set_page_setup(operation, gtk_print_unix_dialog_get_page_setup(dialog));
    // The engine holds the operation until the job is done.
    webkit_print_operation_print(operation);
    g_object_unref(operation);
  }
  me->Close();
}

void PrintDialog::Close() {
  if (!dialog_) return;
  GtkWidget* dialog = dialog_;
  dialog_ = nullptr;
  g_signal_handlers_disconnect_by_data(dialog, this);
  gtk_widget_destroy(dialog);
  g_object_unref(dialog);
}

}  // namespace veloxa
