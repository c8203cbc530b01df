// SPDX-License-Identifier: GPL-3.0-or-later
// The message box as the user sees it, with the texts the file services
// give for what the user typed: whatever its length, the box lies on the
// screen, and a click on its OK button closes it.
#include "controls/message_box.h"

#include "support/run_until.h"
#include "support/user_input.h"

#include <gdkmm/screen.h>
#include <glibmm/main.h>
#include <gtest/gtest.h>
#include <gtkmm/label.h>
#include <gtkmm/messagedialog.h>

#include <string>

namespace veloxa {
namespace {

using namespace std::chrono_literals;

Gtk::MessageDialog* ShownBox() {
  for (Gtk::Window* window : Gtk::Window::list_toplevels()) {
    auto* box = dynamic_cast<Gtk::MessageDialog*>(window);
    if (box && box->get_mapped()) return box;
  }
  return nullptr;
}

std::string ShownText(Gtk::MessageDialog& box) {
  std::string text;
  for (Gtk::Widget* child : box.get_message_area()->get_children())
    if (auto* label = dynamic_cast<Gtk::Label*>(child); label && label->get_visible()) text += label->get_text();
  return text;
}

struct Seen {
  bool shown = false;
  int width = 0, height = 0;
  std::string text;
  bool closed_by_click = false;
};

// Shows the box as a window's handler does, and while it is up looks at
// it and clicks its OK button. A box the click did not answer is answered
// from here, so the case fails instead of waiting for ever.
Seen ShowAndClickOk(const std::string& text) {
  Seen seen;
  Glib::signal_idle().connect_once([&] {
    Gtk::MessageDialog* box = nullptr;
    if (!test_support::RunUntil([&] { return (box = ShownBox()) != nullptr; }, 10s)) return;
    test_support::WaitForFrame(*box);
    seen.shown = true;
    seen.width = box->get_allocated_width();
    seen.height = box->get_allocated_height();
    seen.text = ShownText(*box);
    bool answered = false;
    box->signal_response().connect([&](int) { answered = true; });
    Gtk::Widget* ok = box->get_widget_for_response(Gtk::RESPONSE_OK);
    if (ok) test_support::Click(*ok, ok->get_allocated_width() / 2, ok->get_allocated_height() / 2);
    seen.closed_by_click = test_support::RunUntil([&] { return answered; }, 5s);
    if (!seen.closed_by_click) box->response(Gtk::RESPONSE_OK);
  });
  GtkMessageBoxes boxes;
  boxes.MsgBox(text, MsgIcon::Warning, kAppTitle, nullptr);
  return seen;
}

TEST(MessageBoxTest, ALongPathOrTextStaysOnTheScreenWithItsStartAndItsReason) {
  const std::string long_name(10000, 'x');
  std::string words;
  while (words.size() < 10000) words += "a b ";
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"a path without blanks", "Cannot delete \"/tmp/Temp/" + long_name + "\": the name is too long."},
      {"a path of short words", "Cannot delete \"/tmp/Temp/" + words + "\": the name is too long."},
  };
  const auto screen = Gdk::Screen::get_default();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Seen seen = ShowAndClickOk(c.text);
    ASSERT_TRUE(seen.shown);
    EXPECT_LE(seen.width, screen->get_width());
    EXPECT_LE(seen.height, screen->get_height());
    EXPECT_TRUE(seen.closed_by_click);
    EXPECT_EQ(seen.text.rfind("Cannot delete \"/tmp/Temp/", 0), 0u) << seen.text.substr(0, 80);
    EXPECT_TRUE(seen.text.ends_with("\": the name is too long.")) << seen.text.substr(seen.text.size() - 80);
  }
}

}  // namespace
}  // namespace veloxa
