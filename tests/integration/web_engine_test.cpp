// SPDX-License-Identifier: GPL-3.0-or-later
// How the engine is set up for the user: spell checking in a page's text
// fields, the content blocker, and a page's colour scheme following the
// desktop's. Real pages in the real engine, served from 127.0.0.1; keys and
// clicks come through XTest, as a user's would.
#include "support/run_until.h"
#include "support/temp_dir.h"
#include "support/webkit_fixture.h"
#include "web/content_blocker.h"
#include "web/webkit_context.h"
#include "web/webkit_view.h"

#include <gtest/gtest.h>
#include <gtkmm/main.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// Xlib last: its macros (None, Bool) clash with the test framework's names.
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>

namespace veloxa {
namespace {

namespace fs = std::filesystem;
using test_support::RunUntil;
using test_support::WriteBytes;

// The page's title says what its script saw: the text typed into its box,
// the colour scheme it is asked for.
void WriteSite(const fs::path& site) {
  WriteBytes(site / "box.html",
             "<html><head><title>empty</title></head><body style=\"margin:0\">"
             "<textarea id=\"box\" spellcheck=\"true\" onfocus=\"document.title = 'focused'\" "
             "oninput=\"document.title = this.value\" "
             "style=\"position:absolute; left:20px; top:20px; width:400px; height:100px; "
             "font:24px monospace; padding:0; border:0\"></textarea></body></html>");
  WriteBytes(site / "tracked.html",
             "<html><head><title>Tracked</title><script src=\"/tracker.js\"></script></head>"
             "<body>A page with a tracker.</body></html>");
  WriteBytes(site / "tracker.js", "window.tracked = true;\n");
  WriteBytes(site / "scheme.html",
             "<html><head><title>unread</title><script>"
             "const dark = matchMedia('(prefers-color-scheme: dark)');"
             "const show = () => { document.title = dark.matches ? 'dark' : 'light'; };"
             "dark.addEventListener('change', show); show();"
             "</script></head><body>Scheme</body></html>");
}

constexpr const char* kTrackerRules = R"([{"trigger": {"url-filter": "tracker\\.js"}, "action": {"type": "block"}}])";

class WebEngineTest : public test_support::WebViewTest {
 protected:
  static void SetUpTestSuite() {
    static Gtk::Main kit(nullptr, nullptr);
    ServeSite("web-engine");
    WriteSite(site_->folder());
  }

  void TearDown() override {
    DropView();
    SetEngineOptions(EngineOptions{});
  }

  // A view made as the program makes it after reading `options`, in the
  // window, in place of the one there.
  void UseView(const EngineOptions& options) {
    DropView();
    SetEngineOptions(options);
    PutView(std::make_unique<WebKitView>());
    Show();
  }

  bool LoadPage(const std::string& path) { return Load(site_->url(path)); }

  bool TitleBecomes(const std::string& title) {
    return RunUntil([&] { return view_->LocationName() == title; });
  }

  void Type(const std::string& text) {
    Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
    for (char c : text) {
      const KeyCode code = XKeysymToKeycode(display, c == ' ' ? XK_space : static_cast<KeySym>(c));
      XTestFakeKeyEvent(display, code, True, CurrentTime);
      XTestFakeKeyEvent(display, code, False, CurrentTime);
    }
    XFlush(display);
  }
};

// The desktop's Settings portal on the test's own session bus, holding a
// colour scheme (0 no preference, 1 dark, 2 light) and announcing changes
// as the desktop's does.
class FakeSettingsPortal {
 public:
  explicit FakeSettingsPortal(guint32 scheme) : scheme_(scheme) {
    bus_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(
        "<node><interface name='org.freedesktop.portal.Settings'>"
        "<method name='Read'><arg type='s' direction='in'/><arg type='s' direction='in'/>"
        "<arg type='v' direction='out'/></method>"
        "<signal name='SettingChanged'><arg type='s'/><arg type='s'/><arg type='v'/></signal>"
        "</interface></node>",
        nullptr);
    static const GDBusInterfaceVTable vtable = {Call, nullptr, nullptr, {}};
    object_ = g_dbus_connection_register_object(bus_, kPath, node->interfaces[0], &vtable, this, nullptr, nullptr);
    g_dbus_node_info_unref(node);
    owner_ = g_bus_own_name_on_connection(
        bus_, "org.freedesktop.portal.Desktop", G_BUS_NAME_OWNER_FLAGS_NONE,
        [](GDBusConnection*, const gchar*, gpointer self) { static_cast<FakeSettingsPortal*>(self)->owned_ = true; },
        nullptr, this, nullptr);
  }
  ~FakeSettingsPortal() {
    g_bus_unown_name(owner_);
    g_dbus_connection_unregister_object(bus_, object_);
    g_object_unref(bus_);
  }
  FakeSettingsPortal(const FakeSettingsPortal&) = delete;
  FakeSettingsPortal& operator=(const FakeSettingsPortal&) = delete;

  bool ready() {
    return RunUntil([&] { return owned_; });
  }

  void Change(guint32 scheme) {
    scheme_ = scheme;
    g_dbus_connection_emit_signal(
        bus_, nullptr, kPath, "org.freedesktop.portal.Settings", "SettingChanged",
        g_variant_new("(ssv)", "org.freedesktop.appearance", "color-scheme", g_variant_new_uint32(scheme)), nullptr);
  }

 private:
  static constexpr const char* kPath = "/org/freedesktop/portal/desktop";

  // Read answers as the portal does, with the value in one more variant.
  static void Call(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
                   GDBusMethodInvocation* invocation, gpointer self) {
    const gchar* group = nullptr;
    const gchar* key = nullptr;
    g_variant_get(parameters, "(&s&s)", &group, &key);
    if (g_strcmp0(group, "org.freedesktop.appearance") != 0 || g_strcmp0(key, "color-scheme") != 0) {
      g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.portal.Error.NotFound",
                                                 "Requested setting not found");
      return;
    }
    GVariant* value = g_variant_new_uint32(static_cast<FakeSettingsPortal*>(self)->scheme_);
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(v)", g_variant_new_variant(value)));
  }

  guint32 scheme_;
  GDBusConnection* bus_ = nullptr;
  guint object_ = 0;
  guint owner_ = 0;
  bool owned_ = false;
};

void SetGtkPrefersDark(bool dark) {
  g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", dark ? TRUE : FALSE, nullptr);
}

// What the page's context menu offers at a point, as a right click opens
// it; the menu itself is not shown.
std::vector<WebKitContextMenuAction> MenuActionsOf(WebKitContextMenu* menu) {
  std::vector<WebKitContextMenuAction> actions;
  for (GList* item = webkit_context_menu_get_items(menu); item; item = item->next)
    actions.push_back(webkit_context_menu_item_get_stock_action(WEBKIT_CONTEXT_MENU_ITEM(item->data)));
  return actions;
}

TEST_F(WebEngineTest, AMisspeltWordTypedIntoATextFieldIsMarkedOnlyWithSpellCheckingOn) {
  // Off first: the program chooses once a run, and the engine keeps
  // offering guesses in a process where it was ever on.
  for (const bool on : {false, true}) {
    SCOPED_TRACE(on ? "spell checking on" : "spell checking off");
    EngineOptions options;
    options.spell_checking = on;
    UseView(options);
    ASSERT_TRUE(LoadPage("/box.html"));
    PointAt(300, 300);
    window_.present();
    view_->SetFocus();
    ASSERT_TRUE(RunUntil([&] { return window_.has_toplevel_focus() && view_->widget().has_focus(); }));
    Click(200, 60);
    ASSERT_TRUE(TitleBecomes("focused"));
    Type("helo wrold ");
    ASSERT_TRUE(TitleBecomes("helo wrold"));

    std::vector<WebKitContextMenuAction> actions;
    bool opened = false;
    auto handler = [&](WebKitContextMenu* menu) {
      actions = MenuActionsOf(menu);
      opened = true;
    };
    using Handler = decltype(handler);
    const gulong id = g_signal_connect(
        engine(), "context-menu",
        G_CALLBACK(+[](WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*, gpointer data) {
          (*static_cast<Handler*>(data))(menu);
          return TRUE;
        }),
        &handler);
    // On "wrold", the second word of the box.
    Click(120, 35, 3);
    EXPECT_TRUE(RunUntil([&] { return opened; }));
    g_signal_handler_disconnect(engine(), id);
    const bool guessed = std::count(actions.begin(), actions.end(), WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS) > 0;
    EXPECT_EQ(guessed, on);
  }
}

TEST_F(WebEngineTest, TheContentBlockerKeepsTheTrackerFromBeingAskedForOnlyWhenItIsOn) {
  const fs::path rules = site_->scratch() / "rules.json";
  WriteBytes(rules, kTrackerRules);
  EngineOptions off;
  UseView(off);
  long before = site_->Requests("/tracker.js");
  ASSERT_TRUE(LoadPage("/tracked.html"));
  EXPECT_EQ(site_->Requests("/tracker.js"), before + 1);

  EngineOptions on;
  on.content_blocker_rules = rules;
  // The first start compiles the rules, the next loads them as compiled.
  for (const char* start : {"compiling", "compiled"}) {
    SCOPED_TRACE(start);
    UseView(on);
    before = site_->Requests("/tracker.js");
    ASSERT_TRUE(LoadPage("/tracked.html"));
    EXPECT_TRUE(TitleBecomes("Tracked"));
    EXPECT_EQ(site_->Requests("/tracker.js"), before);
  }
  std::vector<fs::path> compiled;
  for (const auto& entry : fs::directory_iterator(ContentBlocker::StoreFolder())) compiled.push_back(entry.path());
  ASSERT_EQ(compiled.size(), 1u);
  const auto compiled_at = fs::last_write_time(compiled[0]);
  UseView(on);
  ASSERT_TRUE(LoadPage("/tracked.html"));
  EXPECT_EQ(fs::last_write_time(compiled[0]), compiled_at);
}

TEST_F(WebEngineTest, RulesThatDoNotParseAreReportedAndPagesLoadWithoutTheBlocker) {
  const fs::path rules = site_->scratch() / "broken-rules.json";
  const struct {
    const char* name;
    const char* text;  // nullptr: no such file
  } cases[] = {{"not JSON", "[{\"trigger\": "},
               {"an unknown action", R"([{"trigger": {"url-filter": "x"}, "action": {"type": "jump"}}])"},
               {"missing", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(rules);
    if (c.text) WriteBytes(rules, c.text);
    EngineOptions options;
    options.content_blocker_rules = rules;
    testing::internal::CaptureStderr();
    UseView(options);
    const long before = site_->Requests("/tracker.js");
    const bool loaded = LoadPage("/tracked.html");
    const std::string errors = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(site_->Requests("/tracker.js"), before + 1);
    EXPECT_NE(errors.find("veloxa: " + rules.string() + ": the content blocker's rules cannot be used ("),
              std::string::npos)
        << errors;
    EXPECT_NE(errors.find("pages load without the blocker"), std::string::npos) << errors;
  }
}

// The desktop's preference comes from the portal where it says one, and
// from GTK's setting where it says none.
TEST_F(WebEngineTest, APagesColourSchemeFollowsTheDesktopsDarkPreference) {
  const struct {
    bool gtk_prefers_dark;
    guint32 portal;
    const char* scheme;
  } cases[] = {{false, 1, "dark"}, {true, 2, "light"}, {true, 0, "dark"}, {false, 0, "light"}};
  for (const auto& c : cases) {
    SCOPED_TRACE("GTK " + std::string(c.gtk_prefers_dark ? "dark" : "light") + ", portal " + std::to_string(c.portal));
    SetGtkPrefersDark(c.gtk_prefers_dark);
    FakeSettingsPortal portal(c.portal);
    ASSERT_TRUE(portal.ready());
    UseView(EngineOptions{});
    ASSERT_TRUE(LoadPage("/scheme.html"));
    EXPECT_TRUE(TitleBecomes(c.scheme));
    // The desktop changes its mind while the page is shown, and back.
    const bool dark = std::string(c.scheme) == "dark";
    portal.Change(dark ? 2 : 1);
    EXPECT_TRUE(TitleBecomes(dark ? "light" : "dark"));
    portal.Change(c.portal);
    EXPECT_TRUE(TitleBecomes(c.scheme));
    DropView();
  }
  SetGtkPrefersDark(false);
}

}  // namespace
}  // namespace veloxa
