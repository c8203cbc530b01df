// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/form1.h"
#include "browser/state_files.h"
#include "core/display_text.h"
#include "core/last_line.h"
#include "core/text_file.h"
#include "dialogs/form5.h"
#include "dialogs/form9.h"

#include <gtkmm/entry.h>

#include <chrono>
#include <ctime>

namespace veloxa {

namespace {
// The time in the user's regional format, with seconds.
std::string TimeOfDay(std::time_t seconds) {
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[64];
  const std::size_t length = std::strftime(text, sizeof text, "%X", &local);
  return std::string(text, length);
}

void SetEnabled(Gtk::Widget& item, bool enabled) {
  if (item.get_sensitive() != enabled) item.set_sensitive(enabled);
}

// Only a text of three or four characters can be a keyword; the box may
// hold an address of megabytes.
std::string KeywordIn(Gtk::Entry& address) {
  const auto length = address.get_text_length();
  return length == 3 || length == 4 ? std::string(address.get_text()) : std::string();
}

bool IsLocationKeyword(const std::string& text) { return text == "URL" || text == "url"; }
}  // namespace

// The keywords take effect as soon as the text reads so, typed or set by
// any window, without a click.
void Form1::Combo1_Change() {
  const std::string text = KeywordIn(address_entry_);
  if (text == "ebay" || text == "Ebay") {
    windows().Show<Form9>();
    address_entry_.set_text("Item");
  } else if (IsLocationKeyword(text)) {
    ShowLocation();
  }
}

// While the address box reads "URL" or "url" the location window stays
// visible: hidden, it comes back at once. Its own closing changes the
// text first, which ends this.
void Form1::ShowLocation() {
  Form* location = windows().Show(KeyOf<Form5>());
  if (!location || (location == watched_location_ && location_hide_.connected())) return;
  location_hide_.disconnect();
  watched_location_ = location;
  location_hide_ = location->signal_hide().connect(sigc::mem_fun(*this, &Form1::Location_Hide));
}

// Shown again from the main loop, not from inside the hiding.
void Form1::Location_Hide() {
  if (location_again_ || !IsLocationKeyword(KeywordIn(address_entry_))) return;
  location_again_ = services_.clock.CallAfter(0, [this] {
    location_again_ = 0;
    if (IsLocationKeyword(KeywordIn(address_entry_))) ShowLocation();
  });
}

// Another program, or Internet Options, wrote the home-page file: its last
// line is the home page. A file refused here (too large, not a regular
// file) keeps the home page as it was.
void Form1::HomePage_Change() {
  const FileRead read = ReadFileBytes(home_page_file_, kStateFileReadLimit);
  if (read.outcome == FileRead::Outcome::Read)
    if (auto line = LastLine(read.bytes); line && Label1.get_text().raw() != *line) Label1.set_text(*line);
}

// The X server refuses a caption of many megabytes, and a page decides
// how long its address grows.
void Form1::WebBrowser1_TitleChange(const std::string& title) {
  std::string caption = "[Veloxa 5.0] - " + BoundedForDisplay(title);
  if (caption == caption_) return;
  caption_ = std::move(caption);
  set_title(caption_);
}

// Set on each second as it begins. A call a moment early shows its second
// again.
void Form1::ShowTime() {
  const std::time_t second = std::chrono::system_clock::to_time_t(services_.clock.WallNow());
  if (second == clock_second_) return;
  clock_second_ = second;
  StatusBar1.SetPanelText(2, TimeOfDay(second));
}

// With the reload lock pressed, reloads the page every period.
void Form1::Timer2_Timer() { WebBrowser1.Refresh(); }

// In full-screen mode only Full Screen itself acts in the Preferences menu.
void Form1::SyncBarItems() {
  mnuPrefToolStand.SetChecked(Command2.get_visible());
  const bool full_screen = mnuPrefFullS.Checked();
  const bool address = Combo1.get_visible();
  SetEnabled(mnuPrefHideAdd, address);
  SetEnabled(mnuPrefShowAdd, !address && !full_screen);
  const bool toolbar = Command1.get_visible();
  SetEnabled(mnuPrefHideTool, toolbar);
  SetEnabled(mnuPrefShowTool, !toolbar && !full_screen);
  const bool status = StatusBar1.get_visible();
  SetEnabled(mnuPrefHideStat, status);
  SetEnabled(mnuPrefShowStat, !status && !full_screen);
  SetEnabled(mnuPrefToolStand, !full_screen);
}

}  // namespace veloxa
