// SPDX-License-Identifier: GPL-3.0-or-later
// The peer of the keystroke tests and benchmark: a GTK window titled by its
// first argument that appends every key press it receives to the file named
// by its second, one line each: key name, modifiers, text, separated by
// tabs. A third argument makes it take that many milliseconds over each
// key, as a program that does much with each key would. Modifiers are a comma-separated subset of shift, lock, ctrl,
// alt, super; text is the character the key gives, empty for a key without one. A GTK window answers _NET_WM_PING, so a
// sender can wait until it has handled its keys.
#include <gtkmm/label.h>
#include <gtkmm/main.h>
#include <gtkmm/window.h>
#include <unistd.h>
#include <X11/Xatom.h>
#include <gdk/gdkx.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

std::string Modifiers(guint state) {
  static constexpr std::pair<guint, const char*> kNames[] = {{GDK_SHIFT_MASK, "shift"},
                                                             {GDK_LOCK_MASK, "lock"},
                                                             {GDK_CONTROL_MASK, "ctrl"},
                                                             {GDK_MOD1_MASK, "alt"},
                                                             {GDK_MOD4_MASK, "super"}};
  std::string out;
  for (auto [mask, name] : kNames) {
    if (state & mask) out += (out.empty() ? "" : ",") + std::string(name);
  }
  return out;
}

class ProbeWindow : public Gtk::Window {
 public:
  ProbeWindow(const char* title, std::FILE* log, int delay_ms)
      : log_(log), delay_(std::chrono::milliseconds(delay_ms)), label_(title) {
    set_title(title);
    set_default_size(320, 120);
    add(label_);
    show_all();
  }

 protected:
  // GTK leaves out _NET_WM_PID where it believes it runs in a sandbox;
  // tests find the probe's window by it.
  void on_realize() override {
    Gtk::Window::on_realize();
    GdkWindow* window = get_window()->gobj();
    long pid = getpid();
    XChangeProperty(GDK_WINDOW_XDISPLAY(window), GDK_WINDOW_XID(window),
                    gdk_x11_get_xatom_by_name_for_display(gdk_window_get_display(window), "_NET_WM_PID"), XA_CARDINAL,
                    32, PropModeReplace, reinterpret_cast<unsigned char*>(&pid), 1);
  }

  bool on_key_press_event(GdkEventKey* event) override {
    gunichar c = gdk_keyval_to_unicode(event->keyval);
    char text[8] = {};
    if (c >= 0x20 && c != 0x7F) g_unichar_to_utf8(c, text);
    const char* name = gdk_keyval_name(event->keyval);
    std::fprintf(log_, "%s\t%s\t%s\n", name ? name : "?", Modifiers(event->state).c_str(), text);
    // Flushed per key: a sender that waited for us may read the file next.
    std::fflush(log_);
    std::this_thread::sleep_for(delay_);
    return true;
  }

 private:
  std::FILE* log_;
  std::chrono::milliseconds delay_;
  Gtk::Label label_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: %s TITLE LOG [MILLISECONDS PER KEY]\n", argv[0]);
    return 2;
  }
  int delay_ms = argc == 4 ? std::atoi(argv[3]) : 0;
  std::FILE* log = std::fopen(argv[2], "a");
  if (!log) {
    std::perror(argv[2]);
    return 1;
  }
  int gtk_argc = 1;
  Gtk::Main kit(gtk_argc, argv);
  ProbeWindow window(argv[1], log, delay_ms);
  Gtk::Main::run(window);
  std::fclose(log);
  return 0;
}
