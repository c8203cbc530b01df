// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every window of the program exists at most once. The registry holds the
// single instances: showing a window creates and loads it first when it
// does not exist; the close box runs the window's closing steps and
// destroys it, so the next use starts from the layout again; ending the
// program quits the main loop without running any window's closing steps.
//
// Windows are known by their class: Show<Form4>() with a misspelt class
// does not compile. A window the program does not define yet opens nothing.
#include "registry/form.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace veloxa {

// Names a window class without needing its definition, so that a table of
// keywords can list windows that only some builds or tests define.
using WindowKey = const void*;
template <class T>
WindowKey KeyOf() {
  static const char key = 0;
  return &key;
}

class WindowRegistry {
 public:
  using Quit = std::function<void()>;
  using Make = std::function<std::unique_ptr<Form>()>;
  explicit WindowRegistry(Quit quit) : quit_(std::move(quit)) {}
  ~WindowRegistry();
  WindowRegistry(const WindowRegistry&) = delete;
  WindowRegistry& operator=(const WindowRegistry&) = delete;

  // How the window T is made; a later definition replaces an earlier one.
  template <class T>
  void Define(std::function<std::unique_ptr<T>()> make) {
    Define(KeyOf<T>(), [make = std::move(make)] { return std::unique_ptr<Form>(make()); });
  }
  // Lets a plain window stand in for the window `key` names (tests only:
  // the typed accessors below must not be used for it).
  void Define(WindowKey key, Make make) { slots_[key].make = std::move(make); }

  // The instance, or nullptr when it does not exist.
  template <class T>
  T* Instance() const {
    return static_cast<T*>(Instance(KeyOf<T>()));
  }
  Form* Instance(WindowKey key) const;

  // The instance, created and loaded (not shown) when missing; nullptr when
  // the program does not define the window.
  template <class T>
  T* Load() {
    return static_cast<T*>(Load(KeyOf<T>()));
  }
  Form* Load(WindowKey key);

  // Makes the window visible, creating it first; a visible window is left
  // alone (not raised, not focused).
  template <class T>
  T* Show() {
    return static_cast<T*>(Show(KeyOf<T>()));
  }
  Form* Show(WindowKey key);

  // Destroys the instance (deferred to idle, so a handler of the window
  // never deletes the window under itself).
  template <class T>
  void Unload() {
    Unload(KeyOf<T>());
  }
  void Unload(WindowKey key);

  void EndProgram();
  bool ended() const { return ended_; }

 private:
  struct Slot {
    Make make;
    std::unique_ptr<Form> instance;
  };

  bool CloseBox(WindowKey key);

  Quit quit_;
  bool ended_ = false;
  std::map<WindowKey, Slot> slots_;
  // The windows that exist, in the order they were made.
  std::vector<WindowKey> made_;
  std::vector<std::unique_ptr<Form>> dying_;
  sigc::connection reaper_;
};

}  // namespace veloxa
