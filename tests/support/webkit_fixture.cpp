// SPDX-License-Identifier: GPL-3.0-or-later
// The includes keep their order: gtkmm before Xlib, whose macros break it.
// clang-format off
#include "support/webkit_fixture.h"

#include "browser/state_files.h"
#include "core/drive_c.h"
#include "core/text_file.h"
#include "support/form1_probes.h"
#include "support/run_until.h"

#include <gtkmm/main.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <vector>

#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>
#include "support/keys_probe.h"
// clang-format on

namespace veloxa::test_support {

namespace {
std::filesystem::path MadeFolder(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  return folder;
}
}  // namespace

ServedSite::ServedSite(std::string_view name) : scratch_(name), server_(MadeFolder(scratch_.path() / "site")) {}

long ServedSite::Requests(const std::string& path) const {
  const std::vector<std::string> log = server_.requests();
  return std::count(log.begin(), log.end(), path);
}

void InstallRecordingProgram(const std::string& name, const std::string& argument,
                             const std::vector<std::string>& types, const std::filesystem::path& log) {
  const std::filesystem::path script = log.parent_path() / name;
  WriteBytes(script, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + log.string() + "'\n");
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  const std::string entry = "veloxa-test-" + name + ".desktop";
  std::string mime_types;
  std::string defaults = "[Default Applications]\n";
  for (const std::string& type : types) {
    mime_types += type + ";";
    defaults += type + "=" + entry + "\n";
  }
  WriteBytes(std::filesystem::path(g_get_user_data_dir()) / "applications" / entry,
             "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + script.string() + " " + argument +
                 "\nMimeType=" + mime_types + "\n");
  WriteBytes(std::filesystem::path(g_get_user_config_dir()) / "mimeapps.list", defaults);
}

std::string Evaluate(WebKitView& view, const std::string& script) {
  auto text = std::make_shared<std::optional<std::string>>();
  webkit_web_view_evaluate_javascript(
      WEBKIT_WEB_VIEW(view.widget().gobj()), script.c_str(), -1, nullptr, nullptr, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        auto* out = static_cast<std::shared_ptr<std::optional<std::string>>*>(data);
        JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, nullptr);
        **out = "";
        if (value) {
          gchar* chars = jsc_value_to_string(value);
          **out = chars;
          g_free(chars);
          g_object_unref(value);
        }
        delete out;
      },
      new std::shared_ptr<std::optional<std::string>>(text));
  EXPECT_TRUE(RunUntil([&] { return text->has_value(); }));
  return text->value_or("");
}

WebViewTest::WebViewTest() {
  window_.set_default_size(640, 480);
  window_.move(0, 0);
}

WebKitView& WebViewTest::PutView(std::unique_ptr<WebKitView> view) {
  DropView();
  view_ = std::move(view);
  view_->signal_document_complete.connect([this] { ++completed_; });
  window_.add(view_->widget());
  return *view_;
}

void WebViewTest::DropView() {
  if (view_) window_.remove();
  view_.reset();
}

void WebViewTest::Show() {
  window_.show_all();
  ASSERT_TRUE(RunUntil([&] { return view_->widget().get_mapped(); }));
}

bool WebViewTest::Load(const std::string& address) {
  const int before = completed_;
  view_->Navigate(address);
  return RunUntil([&] { return completed_ > before; });
}

void WebViewTest::PointAt(int x, int y) {
  int tx = 0, ty = 0, ox = 0, oy = 0;
  GtkWidget* widget = view_->widget().gobj();
  GtkWidget* top = gtk_widget_get_toplevel(widget);
  gtk_widget_translate_coordinates(widget, top, x, y, &tx, &ty);
  gdk_window_get_origin(gtk_widget_get_window(top), &ox, &oy);
  Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
  XTestFakeMotionEvent(display, -1, ox + tx, oy + ty, CurrentTime);
  XFlush(display);
}

void WebViewTest::Click(int x, int y, unsigned button) {
  PointAt(x, y);
  Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
  XTestFakeButtonEvent(display, button, True, CurrentTime);
  XTestFakeButtonEvent(display, button, False, CurrentTime);
  XFlush(display);
}

Form1& StartMainWindow(WindowRegistry& windows, const std::string& address) {
  const Status written = WriteLineAtomically(MapDriveC(kLastAddressFile), address);
  EXPECT_TRUE(written.ok()) << written.error();
  Form1* form = windows.Show<Form1>();
  EXPECT_TRUE(RunUntil([&] { return form->get_mapped() && History(*form).size() == 1; }));
  return *form;
}

bool TakeKeyboardFocus(Gtk::Window& window) {
  return RunUntil([&] {
    if (!window.has_toplevel_focus()) gdk_window_focus(window.get_window()->gobj(), GDK_CURRENT_TIME);
    return window.has_toplevel_focus();
  });
}

int RunTests(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  gdk_set_allowed_backends("x11");
  Gtk::Main kit(argc, argv);
  return RUN_ALL_TESTS();
}

int RunTestsOnAPrivateDisplay(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  std::unique_ptr<keys_test::PrivateDisplay> display;
  try {
    display = std::make_unique<keys_test::PrivateDisplay>(false);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "no X server for the tests: %s\n", error.what());
    return 1;
  }
  gdk_set_allowed_backends("x11");
  Gtk::Main kit(argc, argv);
  return RUN_ALL_TESTS();
}

}  // namespace veloxa::test_support
