// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/file_dialogs.h"

#include "core/file_filter.h"

#include <gtkmm/filechooserdialog.h>
#include <gtkmm/filefilter.h>

namespace veloxa {

namespace {
// Where a dialog starts: in the folder, and for a save dialog on the file,
// whose name the user may take as it is (also when the file is gone). The
// name is set at once: the chooser selects a file only once it has read its
// folder, and Enter before that would save under no name.
void StartAt(Gtk::FileChooserDialog& dialog, const std::filesystem::path& folder, const std::filesystem::path& file) {
  std::error_code error;
  if (!folder.empty() && std::filesystem::is_directory(folder, error)) dialog.set_current_folder(folder.string());
  if (file.empty()) return;
  const std::string name = file.filename().string();
  if (g_utf8_validate(name.data(), static_cast<gssize>(name.size()), nullptr))
    dialog.set_current_name(name);
  else
    dialog.set_filename(file.string());
}

// A key goes to the control with the focus. A "/" typed into a file
// chooser's list moves the focus to the location box at once, while the box
// waits for its slide into view to begin, before GTK has made it ready to
// take keys: the key's release and the keys typed after it would be lost,
// each with a critical. The hook makes the focused control ready before a
// file chooser hands it a key; it runs ahead of the window's own handling.
gboolean ReadyTheFocus(GSignalInvocationHint*, guint, const GValue* values, gpointer) {
  auto* window = static_cast<GtkWidget*>(g_value_get_object(&values[0]));
  if (!GTK_IS_FILE_CHOOSER_DIALOG(window)) return TRUE;
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(window));
  if (focus && !gtk_widget_get_realized(focus)) gtk_widget_realize(focus);
  return TRUE;
}

std::optional<std::filesystem::path> Choose(Gtk::FileChooserAction action, const char* title, const char* accept,
                                            const std::string& filter, const std::filesystem::path& folder,
                                            const std::filesystem::path& file, Gtk::Window* parent) {
  Gtk::FileChooserDialog dialog(title, action);
  if (parent) dialog.set_transient_for(*parent);
  dialog.set_modal(true);
  dialog.add_button("_Cancel", Gtk::RESPONSE_CANCEL);
  dialog.add_button(accept, Gtk::RESPONSE_ACCEPT);
  dialog.set_default_response(Gtk::RESPONSE_ACCEPT);
  dialog.set_local_only(true);
  dialog.set_do_overwrite_confirmation(true);
  for (const FileFilter& choice : ParseFileFilter(filter)) {
    auto gtk_filter = Gtk::FileFilter::create();
    gtk_filter->set_name(choice.description);
    for (const std::string& pattern : choice.patterns) gtk_filter->add_pattern(pattern);
    dialog.add_filter(gtk_filter);
  }
  StartAt(dialog, folder, file);
  const int response = dialog.run();
  // A window manager gives the keyboard back to a window of its choice,
  // not always the one the dialog belonged to.
  dialog.hide();
  if (parent) parent->present();
  if (response != Gtk::RESPONSE_ACCEPT) return std::nullopt;
  const std::string chosen = dialog.get_filename();
  if (chosen.empty()) return std::nullopt;
  return std::filesystem::path(chosen);
}
}  // namespace

GtkFileDialogs::GtkFileDialogs() {
  // The signals are GtkWidget's once its class is made.
  gpointer widget_class = g_type_class_ref(GTK_TYPE_WIDGET);
  press_hook_ = g_signal_add_emission_hook(g_signal_lookup("key-press-event", GTK_TYPE_WIDGET), 0, &ReadyTheFocus,
                                           nullptr, nullptr);
  release_hook_ = g_signal_add_emission_hook(g_signal_lookup("key-release-event", GTK_TYPE_WIDGET), 0, &ReadyTheFocus,
                                             nullptr, nullptr);
  g_type_class_unref(widget_class);
}

GtkFileDialogs::~GtkFileDialogs() {
  g_signal_remove_emission_hook(g_signal_lookup("key-press-event", GTK_TYPE_WIDGET), press_hook_);
  g_signal_remove_emission_hook(g_signal_lookup("key-release-event", GTK_TYPE_WIDGET), release_hook_);
}

std::optional<std::filesystem::path> GtkFileDialogs::ShowOpen(const std::string& filter,
                                                              const std::filesystem::path& folder,
                                                              Gtk::Window* parent) {
  return Choose(Gtk::FILE_CHOOSER_ACTION_OPEN, "Open", "_Open", filter, folder, {}, parent);
}

std::optional<std::filesystem::path> GtkFileDialogs::ShowSave(const std::string& filter,
                                                              const std::filesystem::path& file, Gtk::Window* parent) {
  return Choose(Gtk::FILE_CHOOSER_ACTION_SAVE, "Save As", "_Save", filter, file.parent_path(), file, parent);
}

}  // namespace veloxa
