// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/print_watch.h"

#include "support/run_until.h"

#include <gio/gunixfdlist.h>
#include <gtk/gtkunixprint.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <fstream>
#include <vector>

namespace veloxa::test_support {
namespace {

using namespace std::chrono_literals;

constexpr const char* kFilePrinter = "Print to File";

constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalObject = "/org/freedesktop/portal/desktop";
constexpr const char* kPortalInterface =
    "<node><interface name='org.freedesktop.portal.Print'>"
    "<method name='PreparePrint'><arg type='s' direction='in'/><arg type='s' direction='in'/>"
    "<arg type='a{sv}' direction='in'/><arg type='a{sv}' direction='in'/><arg type='a{sv}' direction='in'/>"
    "<arg type='o' direction='out'/></method>"
    "<method name='Print'><arg type='s' direction='in'/><arg type='s' direction='in'/>"
    "<arg type='h' direction='in'/><arg type='a{sv}' direction='in'/><arg type='o' direction='out'/></method>"
    "</interface></node>";

std::string SelectedPrinter(GtkWidget* dialog) {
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

// Picks the file printer in the dialog's list of printers, as a click on
// its row does, once the list holds it.
bool ClickFilePrinterRow(GtkWidget* widget) {
  if (GTK_IS_TREE_VIEW(widget)) {
    GtkTreeModel* model = gtk_tree_view_get_model(GTK_TREE_VIEW(widget));
    GtkTreeIter row;
    for (bool more = model && gtk_tree_model_get_iter_first(model, &row); more;
         more = gtk_tree_model_iter_next(model, &row)) {
      for (int column = 0; column < gtk_tree_model_get_n_columns(model); ++column) {
        if (gtk_tree_model_get_column_type(model, column) != G_TYPE_STRING) continue;
        gchar* text = nullptr;
        gtk_tree_model_get(model, &row, column, &text, -1);
        const bool found = g_strcmp0(text, kFilePrinter) == 0;
        g_free(text);
        if (!found) continue;
        GtkTreePath* path = gtk_tree_model_get_path(model, &row);
        gtk_tree_view_set_cursor(GTK_TREE_VIEW(widget), path, nullptr, FALSE);
        gtk_tree_path_free(path);
        return true;
      }
    }
  }
  if (!GTK_IS_CONTAINER(widget)) return false;
  GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
  bool clicked = false;
  for (GList* child = children; child && !clicked; child = child->next)
    clicked = ClickFilePrinterRow(GTK_WIDGET(child->data));
  g_list_free(children);
  return clicked;
}

}  // namespace

PrintDialogWatcher::PrintDialogWatcher(const std::filesystem::path& output) {
  if (!output.empty()) {
    gchar* uri = g_filename_to_uri(output.c_str(), nullptr, nullptr);
    uri_ = uri;
    g_free(uri);
  }
  // The dialog runs a main loop of its own; a timeout runs inside it.
  source_ = g_timeout_add(20, &PrintDialogWatcher::Look, this);
}

PrintDialogWatcher::~PrintDialogWatcher() { g_source_remove(source_); }

gboolean PrintDialogWatcher::Look(gpointer self) {
  static_cast<PrintDialogWatcher*>(self)->Answer();
  return G_SOURCE_CONTINUE;
}

void PrintDialogWatcher::Answer() {
  // Answering a dialog can destroy other windows of the list, which holds
  // no references of its own.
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
    } else if (uri_.empty()) {
      ClickFilePrinterRow(dialog);
    }
    g_object_unref(dialog);
  }
}

// The dialog picks the named printer once its backend lists it, and takes
// the printer's options from these settings.
void PrintDialogWatcher::ChooseFilePrinter(GtkWidget* dialog) {
  if (uri_.empty()) return;
  GtkPrintSettings* settings = gtk_print_settings_new();
  gtk_print_settings_set_printer(settings, kFilePrinter);
  gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
  gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, uri_.c_str());
  g_object_set(dialog, "print-settings", settings, nullptr);
  g_object_unref(settings);
}

FakePrintPortal::FakePrintPortal(const std::filesystem::path& output) : output_(output) {
  bus_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (!bus_) return;
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kPortalInterface, nullptr);
  static const GDBusInterfaceVTable vtable = {&FakePrintPortal::Call, nullptr, nullptr, {}};
  object_ =
      g_dbus_connection_register_object(bus_, kPortalObject, node->interfaces[0], &vtable, this, nullptr, nullptr);
  g_dbus_node_info_unref(node);
  // Not queued: when another portal holds the name, ready() says so at once.
  owner_ = g_bus_own_name_on_connection(
      bus_, kPortalName, G_BUS_NAME_OWNER_FLAGS_DO_NOT_QUEUE,
      [](GDBusConnection*, const gchar*, gpointer self) { static_cast<FakePrintPortal*>(self)->owned_ = true; },
      [](GDBusConnection*, const gchar*, gpointer self) { static_cast<FakePrintPortal*>(self)->refused_ = true; }, this,
      nullptr);
  RunUntil([&] { return owned_ || refused_; }, 5s);
}

FakePrintPortal::~FakePrintPortal() {
  if (owner_) g_bus_unown_name(owner_);
  if (object_) g_dbus_connection_unregister_object(bus_, object_);
  if (bus_) g_object_unref(bus_);
}

void FakePrintPortal::Call(GDBusConnection* bus, const gchar* sender, const gchar*, const gchar*, const gchar* method,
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
void FakePrintPortal::Prepare(GDBusConnection* bus, const gchar* sender, GVariant* parameters,
                              GDBusMethodInvocation* invocation) {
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

void FakePrintPortal::Print(GVariant* parameters, GDBusMethodInvocation* invocation) {
  gint32 index = -1;
  g_variant_get_child(parameters, 2, "h", &index);
  GUnixFDList* fds = g_dbus_message_get_unix_fd_list(g_dbus_method_invocation_get_message(invocation));
  const int fd = fds ? g_unix_fd_list_get(fds, index, nullptr) : -1;
  std::string document;
  char chunk[65536];
  for (ssize_t got; fd >= 0 && (got = pread(fd, chunk, sizeof chunk, document.size())) > 0;)
    document.append(chunk, static_cast<std::size_t>(got));
  if (fd >= 0) close(fd);
  std::filesystem::create_directories(output_.parent_path());
  std::ofstream(output_, std::ios::binary) << document;
  g_dbus_method_invocation_return_value(invocation,
                                        g_variant_new("(o)", "/org/freedesktop/portal/desktop/request/done"));
}

}  // namespace veloxa::test_support
