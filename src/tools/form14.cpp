// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/form14.h"

#include "core/error_text.h"
#include "core/file_text.h"
#include "core/locale_number.h"
#include "core/save_file.h"
#include "core/text_file.h"

#include <glibmm/convert.h>
#include <gtkmm/entry.h>
#include <gtkmm/togglebutton.h>

#include <initializer_list>
#include <string>

namespace veloxa {

namespace {
constexpr const char* kFilter = "Text Documents (*.txt)|*.txt|All Files (*.*)|*.*|";
constexpr const char* kCaption = "Notepad";
constexpr const char* kInitialFace = "Arial";
constexpr double kInitialPoints = 12;
// The sizes the text box's font takes, in points, as the old box took them.
constexpr double kMinPoints = 1;
constexpr double kMaxPoints = 2160;

void PlaceCombo(TwipFixed& area, Gtk::ComboBoxText& combo, const char* name, const char* text,
                std::initializer_list<const char*> list, int left, int width) {
  for (const char* entry : list) combo.append(entry);
  combo.get_entry()->set_text(text);
  combo.get_accessible()->set_name(name);
  combo.get_entry()->get_accessible()->set_name(name);
  // The box is one stop of the tab order: its arrow takes no focus.
  combo.forall([](Gtk::Widget& part) {
    if (auto* box = dynamic_cast<Gtk::Container*>(&part))
      box->forall([](Gtk::Widget& inner) {
        if (dynamic_cast<Gtk::ToggleButton*>(&inner)) inner.set_can_focus(false);
      });
  });
  area.Put(combo, left, 120, width, 315);
}

std::string NotTextMessage(const std::filesystem::path& file) {
  return Glib::filename_display_basename(file.string()) +
         " is not plain text: it holds NUL bytes or bytes its encoding does not define. They are shown as "
         "other characters, and saving writes the text in UTF-8 with those characters in their place. "
         "The file itself is unchanged.";
}

std::string UnheldMessage(const std::filesystem::path& file, const EncodedText& encoded, const std::string& encoding) {
  const std::string name = EncodingName(encoding);
  return "Cannot save " + Glib::filename_display_basename(file.string()) + " in " + name + ": line " +
         std::to_string(encoded.line) + " holds \"" + encoded.unheld + "\", which " + name +
         " cannot hold. Nothing was written: change or remove that character and save again.";
}
}  // namespace

form14::form14(Form14Services services)
    : services_(services), encoding_(LocaleEncoding()), font_points_(kInitialPoints) {
  set_title(kCaption);
  SetBorder(Border::FixedToolWindow);
  set_skip_taskbar_hint(true);
  BuildMenus();
  SetClientArea(controls_, {TwipsToPixels(1680), TwipsToPixels(2175), TwipsToPixels(6630), TwipsToPixels(3975)},
                &menu_bar);
  BuildLayout();

  Combo1.get_entry()->signal_changed().connect(sigc::mem_fun(*this, &form14::Combo1_Change));
  Combo2.get_entry()->signal_changed().connect(sigc::mem_fun(*this, &form14::Combo2_Change));
  Command1.signal_clicked().connect(sigc::mem_fun(*this, &form14::Command1_Click));
  mnuFileOpen.signal_activate().connect(sigc::mem_fun(*this, &form14::mnuFileOpen_Click));
  mnuFileSave.signal_activate().connect(sigc::mem_fun(*this, &form14::mnuFileSave_Click));
  mnuFileExit.signal_activate().connect(sigc::mem_fun(*this, &form14::mnuFileExit_Click));
  // The text shows in its face and size from the start.
  Text1.SetFont(kInitialFace, kInitialPoints);
}

void form14::BuildLayout() {
  PlaceCombo(controls_, Combo1, "Font", kInitialFace,
             {"Arial", "Arial Narrow", "Comic Sans MS", "Times New Roman", "Signature"}, 120, 1575);
  PlaceCombo(controls_, Combo2, "Size", "12",
             {"10", "12", "14", "16", "18", "20", "22", "24", "26", "28", "30", "32", "34", "36", "38", "46", "54",
              "60", "72"},
             1800, 615);
  Command1.get_accessible()->set_name("Print");
  controls_.Put(Command1, 5280, 120, 1215, 375);
  Text1.get_accessible()->set_name("Text");
  Text1.view().get_accessible()->set_name("Text");
  controls_.Put(Text1, 0, 600, 6615, 3375);

  // The window has no tab order of its own: the focus goes through the
  // controls in the order they are laid out.
  SetTabOrder(controls_, {&Combo1, &Combo2, &Command1, &Text1});
  controls_.show_all();
}

void form14::BuildMenus() {
  for (Gtk::MenuItem* item : {&mnuFileOpen, &mnuFileSave, &mnuFileExit}) file_menu_.append(*item);
  mnuFile.set_submenu(file_menu_);
  menu_bar.append(mnuFile);
  menu_bar.show_all();
}

// The text follows both boxes as they are typed into or picked from, hidden
// or shown.
void form14::Combo1_Change() { ApplyFont(); }
void form14::Combo2_Change() { ApplyFont(); }

// The face as typed so far, also halfway through a name; the size only when
// it is a number the text can be drawn at.
void form14::ApplyFont() {
  const auto points = ParseLocaleSingle(Combo2.get_entry()->get_text().raw());
  if (points && *points >= kMinPoints && *points <= kMaxPoints) font_points_ = *points;
  Text1.SetFont(Combo1.get_entry()->get_text().raw(), font_points_);
}

void form14::mnuFileOpen_Click() {
  const auto chosen = services_.dialogs.ShowOpen(kFilter, file_.parent_path(), this);
  if (!chosen) return;
  FileTextRead read = ReadFileText(*chosen);
  if (read.outcome == FileRead::Outcome::Missing)
    return Complain("Cannot read " + Quoted(*chosen) + ": it does not exist.");
  if (read.outcome == FileRead::Outcome::Refused) return Complain(read.error);
  FileText& opened = read.text;
  Text1.SetText(std::move(opened.slices));
  encoding_ = opened.encoding;
  last_line_ends_ = opened.last_line_ended;
  file_ = *chosen;
  ShowFileName(*chosen);
  if (opened.unreadable) Complain(NotTextMessage(*chosen));
}

void form14::mnuFileSave_Click() {
  const auto chosen = services_.dialogs.ShowSave(kFilter, file_, this);
  if (!chosen) return;
  const EncodedText encoded = EncodeFileText(Text1.Text(), encoding_);
  if (!encoded.ok) return Complain(UnheldMessage(*chosen, encoded, encoding_));
  const Status saved = SaveFile(*chosen, {encoded.bytes, last_line_ends_ ? "\r\n" : ""});
  if (!saved) return Complain(saved.error());
  file_ = *chosen;
  ShowFileName(*chosen);
}

void form14::mnuFileExit_Click() { hide(); }

void form14::Command1_Click() {
  const Status printed = services_.printer.PrintText(get_title(), Text1.Text(), this);
  if (!printed) Complain(printed.error());
}

void form14::ShowFileName(const std::filesystem::path& file) {
  set_title(std::string(kCaption) + " - " + Glib::filename_display_basename(file.string()));
}

void form14::Complain(const std::string& message) {
  // A file name need not be valid UTF-8; the box shows what it can of it.
  gchar* shown = g_utf8_make_valid(message.c_str(), static_cast<gssize>(message.size()));
  services_.boxes.MsgBox(shown, MsgIcon::Warning, kAppTitle, this);
  g_free(shown);
}

}  // namespace veloxa
