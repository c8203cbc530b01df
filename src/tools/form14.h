// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Notepad": one text, restyled as a whole by the face and size boxes, opened
// and saved as the program's text files through the system's file dialogs,
// and printed. A file is written back in the encoding it was read in. File > Exit hides it with everything in it; the
// close box discards it.
#include "controls/file_dialogs.h"
#include "controls/message_box.h"
#include "controls/print_service.h"
#include "controls/text_box.h"
#include "controls/twips.h"
#include "registry/form.h"

#include <gtkmm/button.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/menu.h>
#include <gtkmm/menubar.h>
#include <gtkmm/menuitem.h>

#include <filesystem>
#include <string>

namespace veloxa {

struct Form14Services {
  MessageBoxes& boxes;
  FileDialogs& dialogs;
  PrintService& printer;
};

class form14 : public Form {
 public:
  explicit form14(Form14Services services);

  Gtk::ComboBoxText Combo1{true};
  Gtk::ComboBoxText Combo2{true};
  Gtk::Button Command1{"Print"};
  TextBox Text1;

  Gtk::MenuBar menu_bar;
  Gtk::MenuItem mnuFile{"_File", true};
  Gtk::MenuItem mnuFileOpen{"_Open", true};
  Gtk::MenuItem mnuFileSave{"_Save", true};
  Gtk::MenuItem mnuFileExit{"_Exit", true};

 private:
  void BuildLayout();
  void BuildMenus();
  void Combo1_Change();
  void Combo2_Change();
  void ApplyFont();
  void mnuFileOpen_Click();
  void mnuFileSave_Click();
  void mnuFileExit_Click();
  void Command1_Click();
  void ShowFileName(const std::filesystem::path& file);
  void Complain(const std::string& message);

  Form14Services services_;
  // The file last opened or saved, where the dialogs start.
  std::filesystem::path file_;
  // How the text is written: in the encoding its file was read in, and
  // with a final line end unless its file had none.
  std::string encoding_;
  bool last_line_ends_ = true;
  // The size from the last time Combo2 held one the text can take.
  double font_points_;
  TwipFixed controls_;
  Gtk::Menu file_menu_;
};

}  // namespace veloxa
