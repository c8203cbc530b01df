// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/form15.h"

#include "core/file_services.h"
#include "tools/tool_layout.h"

#include <array>

namespace veloxa {

namespace {
// The trail, in the order it is cleared. The folders are the drive
// folder's own, whatever the system keeps elsewhere.
constexpr std::array<const char*, 4> kTrail{
    "C:\\Windows\\Cookies\\*.*",
    "C:\\Windows\\Temporary Internet Files\\*.*",
    "C:\\Windows\\Temp\\*.*",
    "C:\\Temp\\*.*",
};
}  // namespace

Form15::Form15(Form15Services services) : services_(services) {
  set_title("Clear Internet Trail");
  UseToolWindowStyle(*this, 8);
  SetBorder(Border::FixedToolWindow);
  SetClientArea(controls_, {TwipsToPixels(3720), TwipsToPixels(3090), TwipsToPixels(2190), TwipsToPixels(1230)});
  BuildLayout();
  Command1.signal_clicked().connect(sigc::mem_fun(*this, &Form15::Command1_Click));
}

void Form15::BuildLayout() {
  // At 8 points the caption wraps into the three lines its label holds; the
  // controls take their font from their area, not from the window.
  controls_.SetFont(kDefaultFontFamily, 8);
  PlaceWrappedLabel(controls_, Label1, 0, 0, 2175, 615);
  PlaceControl(controls_, Command1, 0, 720, 2175, 495);
  set_focus(Command1);
  controls_.show_all();
}

// The engine lets go of what it keeps of the sites first: with its files
// deleted under it, it would go on sending the cookies it holds, and the
// sites' own data lies in sub-folders the deletions leave.
void Form15::Command1_Click() {
  if (clearing_) return;
  clearing_ = true;
  // The whole program takes no input until the trail is clear, as the
  // deletions themselves would block it: a page loaded meanwhile could
  // store again what the engine is clearing. The window itself stays
  // sensitive, as only a sensitive window holds the input.
  controls_.set_sensitive(false);
  set_modal(true);
  services_.browsing_data.ClearWebsiteData(sigc::mem_fun(*this, &Form15::EngineCleared));
}

void Form15::EngineCleared() {
  // A pattern that fails is skipped; the next one always follows.
  for (const char* pattern : kTrail) DeleteMatchingFilesOnDriveC(pattern);
  services_.browsing_data.ReopenCookieStorage();
  services_.boxes.MsgBox("Your trail is clear.", MsgIcon::None, kAppTitle, this);
  services_.windows.Unload<Form15>();
}

bool Form15::on_delete_event(GdkEventAny* event) {
  if (clearing_) return true;
  return Form::on_delete_event(event);
}

}  // namespace veloxa
