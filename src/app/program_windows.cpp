#include "app/program_windows.h"

#include "browser/form1.h"
#include "dialogs/form4.h"

namespace veloxa {

void DefineWindows(WindowRegistry& windows, const ProgramServices& services) {
  const ProgramServices s = services;
  windows.Define<Form1>([s, &windows] {
    return std::make_unique<Form1>(Form1Services{s.web, s.clock, s.boxes, s.keys, windows, s.settings});
  });
  windows.Define<Form4>([s, &windows] {
    return std::make_unique<Form4>(Form4Services{s.clock, s.boxes, windows, s.settings});
  });
}

}  // namespace veloxa
