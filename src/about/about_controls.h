// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The About box's labels and pictures have no window of their own, so the
// pointer over them would be over the window behind them. These boxes give
// each control a window, as the program's controls have: the pointer's
// motion over a box stops there, unless the box's owner handles it.
#include <gdkmm/rgba.h>
#include <gtkmm/button.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>

#include <string>

namespace veloxa {

// A window for a control whose pointer motion the program ignores.
class StillBox : public Gtk::EventBox {
 public:
  StillBox();

 protected:
  bool on_motion_notify_event(GdkEventMotion* event) override;
};

// A button: the pointer's motion over it stops at it, as over a control
// with a window of its own.
class StillButton : public Gtk::Button {
 public:
  explicit StillButton(const std::string& caption);

 protected:
  bool on_motion_notify_event(GdkEventMotion* event) override;
};

// A window for a link: the pointing hand over it, and a click (button 1
// pressed and let go over it) as signal_click.
class LinkBox : public Gtk::EventBox {
 public:
  LinkBox();

  sigc::signal<void()> signal_click;

 protected:
  void on_realize() override;
  bool on_button_press_event(GdkEventButton* event) override;
  bool on_button_release_event(GdkEventButton* event) override;

 private:
  bool pressed_ = false;
};

// A label whose text colour the program sets. The pointer's every move may
// set it, so it is restyled only when it changes.
class ColoredLabel : public Gtk::Label {
 public:
  ColoredLabel(const std::string& caption, const Gdk::RGBA& color);

  const Gdk::RGBA& ForeColor() const { return fore_color_; }
  void SetForeColor(const Gdk::RGBA& color);

 private:
  void Restyle();

  Gdk::RGBA fore_color_;
  Glib::RefPtr<Gtk::CssProvider> css_ = Gtk::CssProvider::create();
};

// Bold text, whatever the window's font says.
void MakeBold(Gtk::Widget& control);

}  // namespace veloxa
