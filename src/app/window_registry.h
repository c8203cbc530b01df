#pragma once
// Every window of the program exists at most once. The registry holds the
// single instances: showing a window creates and loads it first when it
// does not exist; the close box runs the window's closing steps and
// destroys it, so the next use starts from the layout again; ending the
// program quits the main loop without running any window's closing steps.
// Windows are known by their names ("Form4"): each class names itself in
// kName, and a name the program has no window for opens nothing.
#include <gtkmm/window.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace veloxa {

class VbWindow : public Gtk::Window {
 public:
  VbWindow() = default;
  VbWindow(const VbWindow&) = delete;
  VbWindow& operator=(const VbWindow&) = delete;

  // Runs once, right after the window is created, before it is first shown.
  virtual void Form_Load() {}
  // Runs when the user closes the window with its close box.
  virtual void Form_Unload() {}
};

class WindowRegistry {
 public:
  using Quit = std::function<void()>;
  explicit WindowRegistry(Quit quit) : quit_(std::move(quit)) {}
  ~WindowRegistry();
  WindowRegistry(const WindowRegistry&) = delete;
  WindowRegistry& operator=(const WindowRegistry&) = delete;

  template <class T>
  void define(std::function<std::unique_ptr<T>()> make) {
    define(T::kName, [make = std::move(make)] { return std::unique_ptr<VbWindow>(make()); });
  }
  void define(const std::string& name, std::function<std::unique_ptr<VbWindow>()> make) {
    slots_[name].make = std::move(make);
  }

  // The instance, or nullptr when it does not exist.
  template <class T>
  T* instance() const {
    return static_cast<T*>(instance(T::kName));
  }
  VbWindow* instance(std::string_view name) const;

  // The instance, created and loaded (not shown) when missing; nullptr when
  // the program has no such window.
  template <class T>
  T* load() {
    return static_cast<T*>(load(T::kName));
  }
  VbWindow* load(std::string_view name);

  // Makes the window visible, creating it first; a visible window is left
  // alone (not raised, not focused).
  template <class T>
  T* show() {
    return static_cast<T*>(show(T::kName));
  }
  VbWindow* show(std::string_view name);

  // Destroys the instance (deferred to idle, so a handler of the window
  // never deletes the window under itself).
  template <class T>
  void unload() {
    unload(T::kName);
  }
  void unload(std::string_view name);

  void end_program();
  bool ended() const { return ended_; }

 private:
  struct Slot {
    std::function<std::unique_ptr<VbWindow>()> make;
    std::unique_ptr<VbWindow> instance;
  };

  bool close_box(const std::string& name);

  Quit quit_;
  bool ended_ = false;
  std::map<std::string, Slot, std::less<>> slots_;
  std::vector<std::unique_ptr<VbWindow>> dying_;
  sigc::connection reaper_;
};

}  // namespace veloxa
