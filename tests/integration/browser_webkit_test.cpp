// The main window as the program builds it, with the real web view, clock
// and keystrokes, against pages served from 127.0.0.1. It runs on an X
// server of its own: File > Print types Ctrl+P through XTest, and those
// keys go wherever the X keyboard focus is.
#include "app/window_registry.h"
#include "browser/form1.h"
#include "browser/state_files.h"
#include "dialogs/form4.h"
#include "fakes/fake_message_boxes.h"
#include "platform/clock.h"
#include "platform/drive_c.h"
#include "platform/text_file.h"
#include "platform/webkit_view.h"
#include "platform/x11_keystrokes.h"
#include "settings/settings.h"
#include "support/http_server.h"
#include "support/run_until.h"

#include <gtest/gtest.h>
#include <gio/gunixfdlist.h>
#include <gtk/gtk.h>
#include <gtkmm/entry.h>
#include <gtkmm/main.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

// Xlib last: its macros (Status, None, Bool) clash with the names above.
#include "keys_support.h"

namespace veloxa {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test_support::HttpServer;
using test_support::RunUntil;

void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

fs::path MakeTempDir(const char* name) {
  gchar* dir = g_dir_make_tmp(name, nullptr);
  fs::path path(dir);
  g_free(dir);
  return path;
}

std::string Page(const std::string& title) {
  return "<html><head><title>" + title + "</title></head><body><p>" + title + "</p></body></html>";
}

// Counts the print dialogs that open and answers each one: the first goes
// to the file printer, writing to `output`; any later one is cancelled, so
// a second dialog is counted rather than left waiting.
class PrintDialogWatcher {
 public:
  explicit PrintDialogWatcher(const fs::path& output) {
    gchar* uri = g_filename_to_uri(output.c_str(), nullptr, nullptr);
    uri_ = uri;
    g_free(uri);
    // The dialog runs a main loop of its own; a timeout runs inside it.
    source_ = g_timeout_add(20, &PrintDialogWatcher::Look, this);
  }
  ~PrintDialogWatcher() { g_source_remove(source_); }
  PrintDialogWatcher(const PrintDialogWatcher&) = delete;
  PrintDialogWatcher& operator=(const PrintDialogWatcher&) = delete;

  int opened() const { return static_cast<int>(seen_.size()); }

 private:
  static gboolean Look(gpointer self) {
    static_cast<PrintDialogWatcher*>(self)->Answer();
    return G_SOURCE_CONTINUE;
  }

  void Answer() {
    // Answering a dialog can destroy other windows of the list, which
    // holds no references of its own.
    std::vector<GtkWidget*> dialogs;
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item; item = item->next) {
      GtkWidget* widget = GTK_WIDGET(item->data);
      if (g_strcmp0(G_OBJECT_TYPE_NAME(widget), "GtkPrintUnixDialog") == 0 && gtk_widget_get_visible(widget) &&
          !answered_.count(widget))
        dialogs.push_back(GTK_WIDGET(g_object_ref(widget)));
    }
    g_list_free(windows);
    for (GtkWidget* dialog : dialogs) {
      seen_.insert(dialog);
      if (!first_) {
        first_ = dialog;
        ChooseFilePrinter(dialog);
      }
      if (dialog != first_) {
        answered_.insert(dialog);
        gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
      } else if (SelectedPrinter(dialog) == kFilePrinter) {
        answered_.insert(dialog);
        gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
      }
      g_object_unref(dialog);
    }
  }

  // The dialog picks the named printer once its backend lists it, and
  // takes the printer's options from these settings.
  void ChooseFilePrinter(GtkWidget* dialog) {
    GtkPrintSettings* settings = gtk_print_settings_new();
    gtk_print_settings_set_printer(settings, kFilePrinter);
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, uri_.c_str());
    g_object_set(dialog, "print-settings", settings, nullptr);
    g_object_unref(settings);
  }

  static std::string SelectedPrinter(GtkWidget* dialog) {
    GObject* printer = nullptr;
    g_object_get(dialog, "selected-printer", &printer, nullptr);
    if (!printer) return "";
    gchar* name = nullptr;
    g_object_get(printer, "name", &name, nullptr);
    std::string result = name ? name : "";
    g_free(name);
    g_object_unref(printer);
    return result;
  }

  static constexpr const char* kFilePrinter = "Print to File";
  std::string uri_;
  guint source_ = 0;
  GtkWidget* first_ = nullptr;
  std::set<GtkWidget*> seen_;
  std::set<GtkWidget*> answered_;
};

// The desktop's print portal, which the engine uses instead of its own
// dialog when it believes it runs in a sandbox. It counts the dialogs the
// engine asks it to show, accepts each, and writes the document it is then
// handed to `output`.
class FakePrintPortal {
 public:
  explicit FakePrintPortal(const fs::path& output) : output_(output) {
    bus_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (!bus_) return;
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kInterface, nullptr);
    static const GDBusInterfaceVTable vtable = {&FakePrintPortal::Call, nullptr, nullptr, {}};
    object_ = g_dbus_connection_register_object(bus_, kObject, node->interfaces[0], &vtable, this,
                                                nullptr, nullptr);
    g_dbus_node_info_unref(node);
    owner_ = g_bus_own_name_on_connection(
        bus_, kName, G_BUS_NAME_OWNER_FLAGS_NONE,
        [](GDBusConnection*, const gchar*, gpointer self) { static_cast<FakePrintPortal*>(self)->owned_ = true; },
        nullptr, this, nullptr);
    RunUntil([&] { return owned_; }, 5s);
  }
  ~FakePrintPortal() {
    if (owner_) g_bus_unown_name(owner_);
    if (object_) g_dbus_connection_unregister_object(bus_, object_);
    if (bus_) g_object_unref(bus_);
  }
  FakePrintPortal(const FakePrintPortal&) = delete;
  FakePrintPortal& operator=(const FakePrintPortal&) = delete;

  bool ready() const { return owned_; }
  int prompts() const { return prompts_; }

 private:
  static void Call(GDBusConnection* bus, const gchar* sender, const gchar*, const gchar*, const gchar* method,
                   GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self) {
    auto* me = static_cast<FakePrintPortal*>(self);
    if (g_strcmp0(method, "PreparePrint") == 0) {
      me->Prepare(bus, sender, parameters, invocation);
    } else {
      me->Print(parameters, invocation);
    }
  }

  // Answers at once as a user pressing Print would, with the default
  // settings and page setup.
  void Prepare(GDBusConnection* bus, const gchar* sender, GVariant* parameters, GDBusMethodInvocation* invocation) {
    ++prompts_;
    GVariant* options = g_variant_get_child_value(parameters, 4);
    const gchar* token = "t";
    g_variant_lookup(options, "handle_token", "&s", &token);
    std::string caller = sender + 1;
    std::replace(caller.begin(), caller.end(), '.', '_');
    const std::string request = "/org/freedesktop/portal/desktop/request/" + caller + "/" + token;
    g_variant_unref(options);
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", request.c_str()));

    GtkPrintSettings* settings = gtk_print_settings_new();
    GtkPageSetup* setup = gtk_page_setup_new();
    GVariantBuilder results;
    g_variant_builder_init(&results, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&results, "{sv}", "settings", gtk_print_settings_to_gvariant(settings));
    g_variant_builder_add(&results, "{sv}", "page-setup", gtk_page_setup_to_gvariant(setup));
    g_variant_builder_add(&results, "{sv}", "token", g_variant_new_uint32(1));
    g_object_unref(settings);
    g_object_unref(setup);
    g_dbus_connection_emit_signal(bus, sender, request.c_str(), "org.freedesktop.portal.Request", "Response",
                                  g_variant_new("(ua{sv})", 0u, &results), nullptr);
  }

  void Print(GVariant* parameters, GDBusMethodInvocation* invocation) {
    gint32 index = -1;
    g_variant_get_child(parameters, 2, "h", &index);
    GUnixFDList* fds = g_dbus_message_get_unix_fd_list(g_dbus_method_invocation_get_message(invocation));
    const int fd = fds ? g_unix_fd_list_get(fds, index, nullptr) : -1;
    std::string document;
    char chunk[65536];
    for (ssize_t got; fd >= 0 && (got = pread(fd, chunk, sizeof chunk, document.size())) > 0;)
      document.append(chunk, static_cast<std::size_t>(got));
    if (fd >= 0) close(fd);
    Write(output_, document);
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", "/org/freedesktop/portal/desktop/request/done"));
  }

  static constexpr const char* kName = "org.freedesktop.portal.Desktop";
  static constexpr const char* kObject = "/org/freedesktop/portal/desktop";
  static constexpr const char* kInterface =
      "<node><interface name='org.freedesktop.portal.Print'>"
      "<method name='PreparePrint'><arg type='s' direction='in'/><arg type='s' direction='in'/>"
      "<arg type='a{sv}' direction='in'/><arg type='a{sv}' direction='in'/><arg type='a{sv}' direction='in'/>"
      "<arg type='o' direction='out'/></method>"
      "<method name='Print'><arg type='s' direction='in'/><arg type='s' direction='in'/>"
      "<arg type='h' direction='in'/><arg type='a{sv}' direction='in'/><arg type='o' direction='out'/></method>"
      "</interface></node>";

  fs::path output_;
  GDBusConnection* bus_ = nullptr;
  guint object_ = 0;
  guint owner_ = 0;
  bool owned_ = false;
  int prompts_ = 0;
};

class BrowserWebKitTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    scratch_ = MakeTempDir("browser-webkit-XXXXXX");
    Write(scratch_ / "site" / "a.html", Page("Page A"));
    Write(scratch_ / "site" / "b.html", Page("Page B"));
    server_ = new HttpServer(scratch_ / "site");
  }

  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
    fs::remove_all(scratch_);
  }

  void SetUp() override {
    windows_.define<Form1>([this] {
      return std::make_unique<Form1>(Form1Services{web_, clock_, boxes_, keys_, windows_, settings_});
    });
    windows_.define<Form4>(
        [this] { return std::make_unique<Form4>(Form4Services{clock_, boxes_, windows_, settings_}); });
  }

  // Starts the program on `address` as the last address of an earlier run,
  // and waits for that page to finish.
  Form1& Start(const std::string& address) {
    const Status written = WriteLineAtomically(MapDriveC(kLastAddressFile), address);
    EXPECT_TRUE(written.ok()) << written.error();
    Form1* form = windows_.show<Form1>();
    EXPECT_TRUE(RunUntil([&] { return form->get_mapped() && History(*form).size() == 1; }));
    return *form;
  }

  void Go(Form1& form, const std::string& address) {
    form.Combo1.get_entry()->set_text(address);
    form.Command1.face().clicked();
  }

  static std::vector<std::string> History(Form1& form) {
    std::vector<std::string> entries;
    for (const auto& row : form.Combo1.get_model()->children()) {
      Glib::ustring text;
      row.get_value(0, text);
      entries.push_back(text);
    }
    return entries;
  }

  static long Requests(const std::string& path) {
    auto log = server_->requests();
    return std::count(log.begin(), log.end(), path);
  }

  static std::string Caption(const std::string& title) { return "[Veloxa 5.0] - " + title; }

  static inline fs::path scratch_;
  static inline HttpServer* server_ = nullptr;

  // The windows go before the web view and the services they use.
  WebKitView web_;
  GlibClock clock_;
  FakeMessageBoxes boxes_;
  X11Keystrokes keys_;
  Settings settings_;
  WindowRegistry windows_{[] {}};
};

TEST_F(BrowserWebKitTest, BackAndForwardWalkThroughRealPagesAndDoNothingAtTheEnds) {
  const std::string a = server_->url("/a.html?walk");
  const std::string b = server_->url("/b.html?walk");
  Form1& form = Start(a);

  // Nothing before the first page: Back neither loads nor complains.
  form.Command2.face().clicked();
  EXPECT_FALSE(RunUntil([&] { return History(form).size() > 1; }, 1s));
  EXPECT_EQ(form.WebBrowser1.LocationURL(), a);

  Go(form, b);
  ASSERT_TRUE(RunUntil([&] { return History(form).size() == 2; }));
  EXPECT_TRUE(RunUntil([&] { return form.get_title() == Caption("Page B"); }));

  form.Command2.face().clicked();
  ASSERT_TRUE(RunUntil([&] { return History(form).size() == 3; }));
  EXPECT_EQ(form.WebBrowser1.LocationURL(), a);
  EXPECT_TRUE(RunUntil([&] { return form.get_title() == Caption("Page A"); }));

  form.Command3.face().clicked();
  ASSERT_TRUE(RunUntil([&] { return History(form).size() == 4; }));
  EXPECT_EQ(form.WebBrowser1.LocationURL(), b);
  EXPECT_TRUE(RunUntil([&] { return form.get_title() == Caption("Page B"); }));

  // Nothing after the last page either.
  form.Command3.face().clicked();
  EXPECT_FALSE(RunUntil([&] { return History(form).size() > 4; }, 1s));

  EXPECT_EQ(History(form), (std::vector<std::string>{a, b, a, b}));
  EXPECT_EQ(form.Combo1.get_entry()->get_text(), b);
  EXPECT_EQ(form.WebBrowser1.LocationURL(), b);
  EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(BrowserWebKitTest, RefreshAsksTheServerForThePageAgain) {
  const std::string path = "/a.html?refresh";
  Form1& form = Start(server_->url(path));
  ASSERT_EQ(Requests(path), 1);

  form.Command5.face().clicked();
  EXPECT_TRUE(RunUntil([&] { return Requests(path) == 2 && History(form).size() == 2; }));
  EXPECT_EQ(form.WebBrowser1.LocationURL(), server_->url(path));
}

TEST_F(BrowserWebKitTest, ReloadLockRefreshesOnTheChosenPeriodUntilReleased) {
  const std::string path = "/a.html?lock";
  Form1& form = Start(server_->url(path));

  form.mnuPrefInternet.activate();
  Form4* options = windows_.instance<Form4>();
  ASSERT_NE(options, nullptr);
  options->Slider1.set_value(5);
  ASSERT_TRUE(RunUntil([&] { return options->get_visible() && options->Text2.get_text() == "5"; }));
  options->Command5.clicked();
  EXPECT_EQ(form.Timer2.Interval(), 5000);

  const long before = Requests(path);
  form.Toggle1.face().clicked();
  ASSERT_TRUE(form.Toggle1.Value());
  // Refreshes fall due about 5 and 10 s after the press.
  RunUntil([] { return false; }, 11s);
  const long refreshes = Requests(path) - before;
  EXPECT_GE(refreshes, 2);
  EXPECT_LE(refreshes, 3);

  form.Toggle1.face().clicked();
  ASSERT_FALSE(form.Toggle1.Value());
  const long released = Requests(path);
  RunUntil([] { return false; }, 6s);
  EXPECT_EQ(Requests(path), released);
}

TEST_F(BrowserWebKitTest, FilePrintOpensThePrintDialogOnceAndPrintsThePage) {
  Form1& form = Start(server_->url("/a.html?print"));
  form.present();
  // The print command must put the focus on the page itself.
  form.Combo1.get_entry()->grab_focus();
  ASSERT_TRUE(RunUntil([&] { return form.has_toplevel_focus(); }));
  int print_commands = 0;
  form.mnuFilePrint.signal_activate().connect([&] { ++print_commands; });

  // The engine shows its own dialog or, in what looks like a sandbox, asks
  // the desktop portal: both are watched, and only one of them is used.
  const fs::path pdf = scratch_ / "printed.pdf";
  PrintDialogWatcher dialogs(pdf);
  FakePrintPortal portal(pdf);
  ASSERT_TRUE(portal.ready());
  form.mnuFilePrint.activate();
  EXPECT_TRUE(RunUntil([&] { return Read(pdf).find("%%EOF") != std::string::npos; }, 30s));
  // A Ctrl+P that came back to the window as File > Print would have
  // opened a second dialog by now.
  RunUntil([] { return false; }, 1s);

  EXPECT_EQ(dialogs.opened() + portal.prompts(), 1);
  EXPECT_EQ(print_commands, 1);
  EXPECT_EQ(Read(pdf).rfind("%PDF-", 0), 0u);
  EXPECT_TRUE(boxes_.shown.empty());
}

}  // namespace
}  // namespace veloxa

// Keys typed through XTest go to the window with the X keyboard focus, so
// these tests take an X server of their own before GTK opens the display.
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  std::unique_ptr<veloxa::keys_test::PrivateDisplay> display;
  try {
    display = std::make_unique<veloxa::keys_test::PrivateDisplay>(false);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "no X server for the tests: %s\n", error.what());
    return 1;
  }
  gdk_set_allowed_backends("x11");
  Gtk::Main kit(argc, argv);
  return RUN_ALL_TESTS();
}
