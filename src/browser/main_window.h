// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the other windows ask of the main window: open a page, read the
// page's address, set the address box's text, empty its list, set the
// reload lock's period, stop the page, bring the window to the front. They
// reach the main window through these calls alone, never its controls, so
// that a change to the main window rebuilds the main window and not them.
#include "registry/window_registry.h"

#include <string>

namespace veloxa {

class Form1;

class MainWindow {
 public:
  // Opens the page in the web view; an address longer than the longest the
  // program keeps opens nothing.
  virtual void Navigate(const std::string& address) = 0;
  // The address of the page shown.
  virtual std::string LocationURL() const = 0;
  // The address box's text; its list stays as it is.
  virtual void SetAddressText(const std::string& text) = 0;
  // Empties the address box's list; its text stays as it is.
  virtual void ClearAddressList() = 0;
  // How often the reload lock reloads the page.
  virtual void SetReloadInterval(int milliseconds) = 0;
  // Stops loading the page.
  virtual void Stop() = 0;
  // Brings the window to the front.
  virtual void Raise() = 0;

 protected:
  MainWindow() = default;
  ~MainWindow() = default;
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;
};

// The main window, or nullptr when it does not exist.
MainWindow* MainWindowOf(const WindowRegistry& windows);
// The main window made visible, created first when missing; nullptr when
// the program does not define it.
MainWindow* ShowMainWindow(WindowRegistry& windows);

}  // namespace veloxa
