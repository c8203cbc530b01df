// SPDX-License-Identifier: GPL-3.0-or-later
// The least a browser window with the main window's rules can cost when
// idle: a web view on a blank page, a timer that wakes every 200 ms and
// does nothing, and a clock label with seconds set once a second. bench/idle
// measures it beside veloxa and surf, to tell the cost of the rules from
// the cost of the program; with --no-clock the label is never set, to tell
// the timer's share from the clock's.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <ctime>
#include <string_view>

namespace {
GtkWidget* clock_label;
std::time_t shown = -1;
bool with_clock = true;

gboolean Tick(gpointer) {
  const std::time_t now = std::time(nullptr);
  if (with_clock && now != shown) {
    shown = now;
    char text[64];
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(text, sizeof text, "%X", &local);
    gtk_label_set_text(GTK_LABEL(clock_label), text);
  }
  return G_SOURCE_CONTINUE;
}
}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  with_clock = !(argc > 1 && std::string_view(argv[1]) == "--no-clock");
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  GtkWidget* view = webkit_web_view_new();
  clock_label = gtk_label_new("");
  gtk_box_pack_start(GTK_BOX(box), view, TRUE, TRUE, 0);
  gtk_box_pack_start(GTK_BOX(box), clock_label, FALSE, FALSE, 0);
  gtk_container_add(GTK_CONTAINER(window), box);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "about:blank");
  gtk_window_maximize(GTK_WINDOW(window));
  gtk_widget_show_all(window);
  g_timeout_add(200, Tick, nullptr);
  gtk_main();
}
