#include "controls/file_dialogs.h"

#include "core/file_filter.h"

#include <gtkmm/filechooserdialog.h>
#include <gtkmm/filefilter.h>

namespace veloxa {

namespace {
std::optional<std::filesystem::path> Choose(Gtk::FileChooserAction action, const char* title,
                                            const char* accept, const std::string& filter,
                                            Gtk::Window* parent) {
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

std::optional<std::filesystem::path> GtkFileDialogs::ShowOpen(const std::string& filter, Gtk::Window* parent) {
  return Choose(Gtk::FILE_CHOOSER_ACTION_OPEN, "Open", "_Open", filter, parent);
}

std::optional<std::filesystem::path> GtkFileDialogs::ShowSave(const std::string& filter, Gtk::Window* parent) {
  return Choose(Gtk::FILE_CHOOSER_ACTION_SAVE, "Save As", "_Save", filter, parent);
}

}  // namespace veloxa
