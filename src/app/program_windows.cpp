// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/program_windows.h"

#include "about/form2.h"
#include "about/form3.h"
#include "browser/app_icon.h"
#include "browser/form1.h"
#include "dialogs/form11.h"
#include "dialogs/form4.h"
#include "dialogs/form5.h"
#include "dialogs/form9.h"
#include "online/form6.h"
#include "online/form7.h"
#include "tools/form10.h"
#include "tools/form13.h"
#include "tools/form14.h"
#include "tools/form15.h"

namespace veloxa {

void DefineWindows(WindowRegistry& windows, const ProgramServices& services) {
  // Every window's title bar and taskbar entry, message boxes included,
  // carries the program's icon unless the window has one of its own.
  Gtk::Window::set_default_icon(AppIcon());
  const ProgramServices s = services;
  windows.Define<Form1>([s, &windows] {
    return std::make_unique<Form1>(
        Form1Services{s.web, s.clock, s.boxes, s.keys, windows, s.settings, s.start_address});
  });
  windows.Define<Form4>([s, &windows] { return std::make_unique<Form4>(Form4Services{s.boxes, windows, s.settings}); });
  windows.Define<Form13>([s] { return std::make_unique<Form13>(Form13Services{s.boxes, s.keys}); });
  windows.Define<Form15>([s, &windows] {
    return std::make_unique<Form15>(Form15Services{s.boxes, windows, s.browsing_data});
  });
  windows.Define<Form6>([s, &windows] {
    return std::make_unique<Form6>(Form6Services{s.clock, s.boxes, s.keys, windows});
  });
  windows.Define<Form7>([s, &windows] { return std::make_unique<Form7>(Form7Services{s.boxes, s.keys, windows}); });
  windows.Define<Form5>([&windows] { return std::make_unique<Form5>(Form5Services{windows}); });
  windows.Define<Form9>([s, &windows] { return std::make_unique<Form9>(Form9Services{s.keys, windows, s.settings}); });
  windows.Define<Form11>([s, &windows] {
    return std::make_unique<Form11>(Form11Services{s.boxes, windows, s.settings});
  });
  windows.Define<Form2>([s, &windows] { return std::make_unique<Form2>(Form2Services{s.boxes, windows, s.settings}); });
  windows.Define<Form3>([] { return std::make_unique<Form3>(); });
  windows.Define<Form10>([s, &windows] { return std::make_unique<Form10>(Form10Services{s.clock, s.boxes, windows}); });
  windows.Define<form14>([s] { return std::make_unique<form14>(Form14Services{s.boxes, s.dialogs, s.printer}); });
}

}  // namespace veloxa
