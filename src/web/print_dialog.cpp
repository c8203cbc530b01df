#include "web/print_dialog.h"

#include <gtk/gtkunixprint.h>

namespace veloxa {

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
  // What the engine lays out itself when it prints.
  gtk_print_unix_dialog_set_manual_capabilities(
      dialog, static_cast<GtkPrintCapabilities>(GTK_PRINT_CAPABILITY_NUMBER_UP | GTK_PRINT_CAPABILITY_NUMBER_UP_LAYOUT |
                                                GTK_PRINT_CAPABILITY_PAGE_SET | GTK_PRINT_CAPABILITY_REVERSE |
                                                GTK_PRINT_CAPABILITY_COPIES | GTK_PRINT_CAPABILITY_COLLATE |
                                                GTK_PRINT_CAPABILITY_SCALE));
  // The file printer crashes on a dialog that starts without settings.
  GtkPrintSettings* settings = gtk_print_settings_new();
  gtk_print_unix_dialog_set_settings(dialog, settings);
  g_object_unref(settings);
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
