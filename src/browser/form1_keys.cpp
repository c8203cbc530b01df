// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/form1.h"

#include <gdk/gdkkeysyms.h>
#include <gtkmm/entry.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

namespace veloxa {

namespace {

// Whether the key needs Shift, refuses it, or takes it either way (Ctrl+plus
// is Ctrl+Shift+= on many keyboards).
enum class Shift { kEither, kUp, kDown };

struct BrowserKeyBinding {
  guint keyval;
  GdkModifierType modifiers;
  Shift shift;
  void (Form1::*handler)();
};

constexpr auto kCtrl = GDK_CONTROL_MASK;
constexpr auto kAlt = GDK_MOD1_MASK;
constexpr auto kNone = GdkModifierType(0);

// The zoom steps, in percent: finer near the page's own size.
constexpr int kZoomSteps[] = {30, 50, 67, 80, 90, 100, 110, 120, 133, 150, 170, 200, 240, 300};
constexpr int kMessageMs = 2000;
// Between a match and the find box moved below it, in pixels.
constexpr int kFindBarGap = 4;

bool Matches(const BrowserKeyBinding& binding, const GdkEventKey& event) {
  const guint state = event.state & gtk_accelerator_get_default_mod_mask();
  const bool shift = (state & GDK_SHIFT_MASK) != 0;
  if ((state & ~GDK_SHIFT_MASK) != binding.modifiers) return false;
  if ((binding.shift == Shift::kUp && shift) || (binding.shift == Shift::kDown && !shift)) return false;
  // Caps Lock gives the capital letter.
  return gdk_keyval_to_lower(event.keyval) == binding.keyval;
}

int PercentOf(double zoom) { return static_cast<int>(std::lround(zoom * 100)); }

}  // namespace

bool Form1::BrowserKey(GdkEventKey* event) {
  static constexpr BrowserKeyBinding kBindings[] = {
      {GDK_KEY_l, kCtrl, Shift::kEither, &Form1::SelectAddress},
      {GDK_KEY_d, kAlt, Shift::kEither, &Form1::SelectAddress},
      {GDK_KEY_Left, kAlt, Shift::kEither, &Form1::mnuActionsBack_Click},
      {GDK_KEY_Right, kAlt, Shift::kEither, &Form1::mnuActionsForward_Click},
      {GDK_KEY_F5, kNone, Shift::kEither, &Form1::mnuActionsRefresh_Click},
      {GDK_KEY_r, kCtrl, Shift::kEither, &Form1::mnuActionsRefresh_Click},
      {GDK_KEY_w, kCtrl, Shift::kEither, &Form1::CloseWindow},
      {GDK_KEY_f, kCtrl, Shift::kEither, &Form1::OpenFind},
      {GDK_KEY_F3, kNone, Shift::kUp, &Form1::FindNextMatch},
      {GDK_KEY_F3, kNone, Shift::kDown, &Form1::FindPreviousMatch},
      {GDK_KEY_plus, kCtrl, Shift::kEither, &Form1::ZoomIn},
      {GDK_KEY_equal, kCtrl, Shift::kEither, &Form1::ZoomIn},
      {GDK_KEY_KP_Add, kCtrl, Shift::kEither, &Form1::ZoomIn},
      {GDK_KEY_minus, kCtrl, Shift::kEither, &Form1::ZoomOut},
      {GDK_KEY_KP_Subtract, kCtrl, Shift::kEither, &Form1::ZoomOut},
      {GDK_KEY_0, kCtrl, Shift::kEither, &Form1::ZoomToDefault},
      {GDK_KEY_KP_0, kCtrl, Shift::kEither, &Form1::ZoomToDefault},
  };
  for (const BrowserKeyBinding& binding : kBindings) {
    if (Matches(binding, *event)) {
      (this->*binding.handler)();
      return true;
    }
  }
  return false;
}

// Esc that the focused control had no use for stops the page's loading,
// or asks whether to cancel the downloads running, as Stop does; on a page
// that has loaded and saves nothing it would end what the page still
// fetches.
bool Form1::StopKey(GdkEventKey* event) {
  if (event->keyval != GDK_KEY_Escape || (event->state & gtk_accelerator_get_default_mod_mask()) != 0 ||
      (!WebBrowser1.Busy() && WebBrowser1.RunningDownloads() == 0))
    return false;
  mnuActionsStop_Click();
  return true;
}

// The mouse's back and forward buttons, over the page or any other control.
bool Form1::BackForwardButton(GdkEventButton* event) {
  if (event->button != 8 && event->button != 9) return false;
  if (event->type == GDK_BUTTON_PRESS) event->button == 8 ? mnuActionsBack_Click() : mnuActionsForward_Click();
  return true;
}

// Ctrl with the wheel over the page zooms it instead of scrolling it.
bool Form1::WebBrowser1_Scroll(GdkEventScroll* event) {
  if ((event->state & gtk_accelerator_get_default_mod_mask()) != GDK_CONTROL_MASK) return false;
  if (event->direction == GDK_SCROLL_UP) ZoomWheel(1);
  if (event->direction == GDK_SCROLL_DOWN) ZoomWheel(-1);
  if (event->direction == GDK_SCROLL_SMOOTH) ZoomWheel(-event->delta_y);
  return true;
}

void Form1::SelectAddress() {
  address_entry_.grab_focus();
  address_entry_.select_region(0, -1);
}

// As the close box does: the page's address is the next start's.
void Form1::CloseWindow() { close(); }

void Form1::OpenFind() { find_bar_.Open(); }
void Form1::FindNextMatch() { find_bar_.FindNext(); }
void Form1::FindPreviousMatch() { find_bar_.FindPrevious(); }

// The find box lies at the page's top left, wherever the layout has the
// page, no wider than the page, and off the match found.
bool Form1::PlaceFindBar(Gtk::Widget* child, Gdk::Rectangle& place) {
  if (child != &find_bar_) return false;
  Gtk::Widget& page = WebBrowser1.widget();
  int x = 0, y = 0;
  if (!page.translate_coordinates(client_, 0, 0, x, y)) return false;
  int minimum = 0, natural = 0, minimum_height = 0, natural_height = 0;
  find_bar_.get_preferred_width(minimum, natural);
  find_bar_.get_preferred_height(minimum_height, natural_height);
  place = Gdk::Rectangle(x, y, std::max(minimum, std::min(natural, page.get_allocated_width())), natural_height);
  // A match the box would cover shows below it: the box goes below the match.
  if (const auto& match = find_bar_.match_place()) {
    const Gdk::Rectangle covered(x + match->get_x(), y + match->get_y(), match->get_width(), match->get_height());
    if (covered.intersects(place)) place.set_y(covered.get_y() + covered.get_height() + kFindBarGap);
  }
  return true;
}

void Form1::ZoomIn() {
  const int now = PercentOf(WebBrowser1.Zoom());
  const int* step = std::upper_bound(std::begin(kZoomSteps), std::end(kZoomSteps), now);
  SetZoomPercent(step == std::end(kZoomSteps) ? now : *step);
}

void Form1::ZoomOut() {
  const int now = PercentOf(WebBrowser1.Zoom());
  const int* step = std::lower_bound(std::begin(kZoomSteps), std::end(kZoomSteps), now);
  SetZoomPercent(step == std::begin(kZoomSteps) ? now : *std::prev(step));
}

void Form1::ZoomToDefault() { SetZoomPercent(static_cast<int>(settings().zoom_percent)); }

// A wheel's notch is one step; a touchpad's strokes add up to one.
void Form1::ZoomWheel(double steps) {
  zoom_scroll_ += steps;
  for (; zoom_scroll_ >= 1; zoom_scroll_ -= 1) ZoomIn();
  for (; zoom_scroll_ <= -1; zoom_scroll_ += 1) ZoomOut();
}

// The zoom shows in the status bar for two seconds, then the page's
// status text again.
void Form1::SetZoomPercent(int percent) {
  WebBrowser1.SetZoom(percent / 100.0);
  services_.clock.Cancel(zoom_message_);
  StatusBar1.SetPanelText(1, "Zoom " + std::to_string(percent) + "%");
  zoom_message_ = services_.clock.CallAfter(kMessageMs, [this] {
    zoom_message_ = 0;
    ShowStatusText();
  });
}

}  // namespace veloxa
