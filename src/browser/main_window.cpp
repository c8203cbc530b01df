// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/main_window.h"

#include "browser/form1.h"

namespace veloxa {

MainWindow* MainWindowOf(const WindowRegistry& windows) { return windows.Instance<Form1>(); }

MainWindow* ShowMainWindow(WindowRegistry& windows) { return windows.Show<Form1>(); }

}  // namespace veloxa
