#include "browser/form1.h"

#include "browser/module2.h"
#include "browser/state_files.h"
#include "core/drive_c.h"
#include "core/text_file.h"
#include "dialogs/form4.h"

#include <iostream>

namespace veloxa {

void Form1::Form_Load() {
  // Every line replaces the one before it: the last line wins. The first
  // line creates the Internet Options dialog, hidden.
  for (const std::string& line : ReadLines(home_page_file_)) {
    Label1.set_text(line);
    if (Form4* options = windows().Load<Form4>()) options->Text1.set_text(line);
  }
  for (const std::string& line : ReadLines(MapDriveC(kLastAddressFile))) Label4.set_text(line);
  GoLastAddress(*this);
}

void Form1::Form_Unload() {
  Status written = WriteLineAtomically(MapDriveC(kLastAddressFile), WebBrowser1.LocationURL());
  if (!written) std::cerr << "veloxa: " << written.error() << '\n';
  windows().EndProgram();
}

}  // namespace veloxa
