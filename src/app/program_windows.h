// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one place that says which windows the program has and what each of
// them is given. main() calls it with the real services, every test fixture
// with fakes; a test may replace a definition afterwards.
#include "controls/file_dialogs.h"
#include "controls/message_box.h"
#include "controls/print_service.h"
#include "core/clock.h"
#include "registry/window_registry.h"
#include "settings/settings.h"
#include "web/browsing_data.h"
#include "web/web_view.h"
#include "x11/keystrokes.h"

#include <optional>
#include <string>

namespace veloxa {

struct ProgramServices {
  WebView& web;
  Clock& clock;
  MessageBoxes& boxes;
  Keystrokes& keys;
  const Settings& settings;
  BrowsingData& browsing_data;
  FileDialogs& dialogs;
  PrintService& printer;
  // The address the main window opens at start instead of the last one.
  std::optional<std::string> start_address = std::nullopt;
};

// The services must outlive the registry's windows.
void DefineWindows(WindowRegistry& windows, const ProgramServices& services);

}  // namespace veloxa
