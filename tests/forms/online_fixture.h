#pragma once
// The on-line service remote, opened from the address box as a user opens
// it, with the recorded keystrokes on the manual clock.
#include "form1_fixture.h"
#include "online/form6.h"
#include "online/form7.h"
#include "support/layout_probes.h"
#include "support/user_input.h"

#include <gtkmm/entry.h>

namespace veloxa {

// How the recorded calls show the two activations.
inline constexpr const char* kActivateClient = "activate America  Online";
inline constexpr const char* kActivateRemote = "activate Options for Aol 4.0";

using test_support::FocusedControl;
using test_support::PressKey;

class OnlineTest : public BrowserTest {
 protected:
  // Types the keyword into the address box and clicks Go!.
  Form6& OpenRemote(Form1& form, const std::string& keyword = "Options") {
    test_support::Go(form, keyword);
    Pump();
    return *windows.Instance<Form6>();
  }
  Form7& WriteMail(Form6& remote) {
    remote.Command3.clicked();
    Pump();
    return *windows.Instance<Form7>();
  }

  // Runs the clock to `ms` after the start and returns the calls made on
  // the way.
  std::vector<std::string> Until(std::int64_t ms) {
    const std::size_t before = keys.calls.size();
    clock.Advance(ms - clock.NowMs());
    return {keys.calls.begin() + static_cast<std::ptrdiff_t>(before), keys.calls.end()};
  }
  std::vector<std::string> CallsOf(const std::function<void()>& action) {
    const std::size_t before = keys.calls.size();
    action();
    return {keys.calls.begin() + static_cast<std::ptrdiff_t>(before), keys.calls.end()};
  }

  // Each control where the window's layout puts it, as large as the layout
  // makes it, in the window's client area.
  struct Place {
    const char* name;
    Gtk::Widget* control;
    int left, top, width, height;
  };
  static void ExpectPlaces(Gtk::Widget& client, int width, int height, const std::vector<Place>& places) {
    EXPECT_EQ(client.get_allocated_width(), TwipsToPixels(width));
    EXPECT_EQ(client.get_allocated_height(), TwipsToPixels(height));
    for (const Place& place : places) {
      SCOPED_TRACE(place.name);
      EXPECT_EQ(test_support::PlaceIn(*place.control, client),
                (test_support::Box{TwipsToPixels(place.left), TwipsToPixels(place.top), TwipsToPixels(place.width),
                                   TwipsToPixels(place.height)}));
    }
  }
  static void ExpectCaptionsFit(const std::vector<Gtk::Label*>& captions) {
    for (Gtk::Label* caption : captions) {
      SCOPED_TRACE(caption->get_text());
      EXPECT_TRUE(test_support::CaptionFits(*caption));
    }
  }
  static Gtk::Label* CaptionOf(Gtk::Button& button) { return dynamic_cast<Gtk::Label*>(button.get_child()); }
};

}  // namespace veloxa
