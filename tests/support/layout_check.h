// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The layout cases' checks: every control where the window's layout puts
// it, as large as the layout makes it, and every caption whole.
#include "controls/twips.h"
#include "support/layout_probes.h"
#include "support/twip_box.h"

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <vector>

namespace veloxa::test_support {

// A control and its place in the window's layout, in twips.
struct Place {
  const char* name;
  Gtk::Widget* control;
  int left, top, width, height;
};

// Each control at its place in `area` and of its size.
inline void ExpectPlaces(Gtk::Widget& area, const std::vector<Place>& places) {
  for (const Place& place : places) {
    SCOPED_TRACE(place.name);
    EXPECT_EQ(PlaceIn(*place.control, area), TwipBox(place.left, place.top, place.width, place.height));
  }
}

// The client area of the layout's size, in twips.
inline void ExpectClientArea(Gtk::Widget& client, int width, int height) {
  EXPECT_EQ(client.get_allocated_width(), TwipsToPixels(width));
  EXPECT_EQ(client.get_allocated_height(), TwipsToPixels(height));
}

inline void ExpectCaptionsFit(const std::vector<Gtk::Label*>& captions) {
  for (Gtk::Label* caption : captions) {
    SCOPED_TRACE(caption->get_text());
    EXPECT_TRUE(CaptionFits(*caption));
  }
}

// A button's caption, the label it holds.
inline Gtk::Label* CaptionOf(Gtk::Button& button) { return dynamic_cast<Gtk::Label*>(button.get_child()); }

}  // namespace veloxa::test_support
