// SPDX-License-Identifier: GPL-3.0-or-later
#include "about/about_controls.h"

#include "about/about_pictures.h"

#include <gdkmm/window.h>

namespace veloxa {

StillBox::StillBox() { add_events(Gdk::POINTER_MOTION_MASK); }

bool StillBox::on_motion_notify_event(GdkEventMotion*) { return true; }

StillButton::StillButton(const std::string& caption) : Gtk::Button(caption) { add_events(Gdk::POINTER_MOTION_MASK); }

bool StillButton::on_motion_notify_event(GdkEventMotion*) { return true; }

LinkBox::LinkBox() { add_events(Gdk::POINTER_MOTION_MASK | Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK); }

void LinkBox::on_realize() {
  Gtk::EventBox::on_realize();
  get_window()->set_cursor(HandCursor(get_display()));
}

bool LinkBox::on_button_press_event(GdkEventButton* event) {
  if (event->button == 1 && event->type == GDK_BUTTON_PRESS) pressed_ = true;
  return true;
}

bool LinkBox::on_button_release_event(GdkEventButton* event) {
  if (event->button != 1 || !pressed_) return true;
  pressed_ = false;
  const bool inside =
      event->x >= 0 && event->y >= 0 && event->x < get_allocated_width() && event->y < get_allocated_height();
  if (inside) signal_click.emit();
  return true;
}

ColoredLabel::ColoredLabel(const std::string& caption, const Gdk::RGBA& color)
    : Gtk::Label(caption), fore_color_(color) {
  get_style_context()->add_provider(css_, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
  Restyle();
}

void ColoredLabel::SetForeColor(const Gdk::RGBA& color) {
  if (color == fore_color_) return;
  fore_color_ = color;
  Restyle();
}

void MakeBold(Gtk::Widget& control) {
  static const Glib::RefPtr<Gtk::CssProvider> bold = [] {
    auto provider = Gtk::CssProvider::create();
    provider->load_from_data("* { font-weight: bold; }");
    return provider;
  }();
  control.get_style_context()->add_provider(bold, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

void ColoredLabel::Restyle() { css_->load_from_data("label { color: " + fore_color_.to_string() + "; }"); }

}  // namespace veloxa
