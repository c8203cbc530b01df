#include "browser/form1.h"

#include "browser/state_files.h"
#include "core/display_text.h"
#include "dialogs/form5.h"
#include "dialogs/form9.h"
#include "core/last_line.h"
#include "core/text_file.h"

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
}  // namespace

// Runs every 200 ms; every step runs on every tick. A tick that finds
// nothing changed touches no widget and no X property: the home-page file
// is read only when it changed, and a text or state is set only when it
// differs, compared byte for byte (GLib's own comparison collates).
void Form1::Timer1_Timer() {
  if (home_page_watch_.Changed()) {
    // A file refused here (too large, not a regular file) keeps the home
    // page as it was.
    const FileRead read = ReadFileBytes(home_page_file_, kStateFileReadLimit);
    if (read.outcome == FileRead::Outcome::Read)
      if (auto line = LastLine(read.bytes); line && Label1.get_text().raw() != *line) Label1.set_text(*line);
  }

  // Only a text of three or four characters can be a keyword; the box may
  // hold an address of megabytes.
  Gtk::Entry& address = address_entry_;
  const auto length = address.get_text_length();
  std::string text = length == 3 || length == 4 ? std::string(address.get_text()) : std::string();
  if (text == "ebay" || text == "Ebay") {
    windows().Show<Form9>();
    address.set_text("Item");
    text = "Item";
  }

  Timer2.SetEnabled(Toggle1.Value());

  if (text == "URL" || text == "url") windows().Show<Form5>();

  SyncBarItems();

  // The X server refuses a caption of many megabytes, and a page decides
  // how long its address grows.
  std::string caption = "[Veloxa 5.0] - " + BoundedForDisplay(WebBrowser1.LocationName());
  if (caption != caption_) {
    caption_ = std::move(caption);
    set_title(caption_);
  }

  const std::time_t second = std::chrono::system_clock::to_time_t(services_.clock.WallNow());
  if (second != clock_second_) {
    clock_second_ = second;
    StatusBar1.SetPanelText(2, TimeOfDay(second));
  }

  if (mnuPrefFullS.Checked()) {
    SetEnabled(mnuPrefShowTool, false);
    SetEnabled(mnuPrefShowStat, false);
    SetEnabled(mnuPrefShowAdd, false);
  }
  SetEnabled(mnuPrefToolStand, !mnuPrefFullS.Checked());
}

// With the reload lock pressed, reloads the page every period.
void Form1::Timer2_Timer() { WebBrowser1.Refresh(); }

void Form1::SyncBarItems() {
  mnuPrefToolStand.SetChecked(Command2.get_visible());
  const bool address = Combo1.get_visible();
  SetEnabled(mnuPrefHideAdd, address);
  SetEnabled(mnuPrefShowAdd, !address);
  const bool toolbar = Command1.get_visible();
  SetEnabled(mnuPrefHideTool, toolbar);
  SetEnabled(mnuPrefShowTool, !toolbar);
  const bool status = StatusBar1.get_visible();
  SetEnabled(mnuPrefHideStat, status);
  SetEnabled(mnuPrefShowStat, !status);
}

}  // namespace veloxa
