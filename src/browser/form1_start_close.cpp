// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/form1.h"
#include "browser/module2.h"
#include "browser/state_files.h"
#include "core/address.h"
#include "core/drive_c.h"
#include "core/text_file.h"
#include "dialogs/form4.h"

#include <iostream>

namespace veloxa {

void Form1::Form_Load() {
  // Every line replaces the one before it, so the last line alone is set.
  // A home page creates the Internet Options dialog, hidden.
  if (auto home = ReadStoredAddress(home_page_file_, std::cerr)) {
    Label1.set_text(*home);
    if (Form4* options = windows().Load<Form4>()) options->Text1.set_text(*home);
  }
  if (auto last = ReadStoredAddress(MapDriveC(kLastAddressFile), std::cerr)) Label4.set_text(*last);
  // An address the program was started with stands in for the last one.
  if (services_.start_address) {
    Navigate(*services_.start_address);
  } else {
    GoLastAddress(*this);
  }
}

// Closing would cancel the downloads running: the user is asked first, as
// Stop asks, and No keeps the window and its downloads.
bool Form1::on_delete_event(GdkEventAny* event) {
  if (!CancelRunningDownloads()) return true;
  return Form::on_delete_event(event);
}

void Form1::Form_Unload() {
  SaveLastAddress();
  windows().EndProgram();
}

void Form1::SaveLastAddress() {
  // An address longer than any the program keeps is not saved: the next
  // start goes where the last one that fits led.
  const std::string address = WebBrowser1.LocationURL();
  if (address.size() > kMaxAddressLength) return;
  Status written = WriteLineAtomically(MapDriveC(kLastAddressFile), address);
  if (!written) std::cerr << "veloxa: " << written.error() << '\n';
}

}  // namespace veloxa
