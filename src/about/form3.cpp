// SPDX-License-Identifier: GPL-3.0-or-later
#include "about/form3.h"

#include "about/about_controls.h"
#include "about/about_pictures.h"

namespace veloxa {

namespace {
constexpr const char* kCredited = "Ada Lorne, Ben Okafor and Cy Marsh";
// Lines in the window-text colour of the standard scheme.
const Gdk::RGBA kLineColor("black");
}  // namespace

Form3::Form3()
    : Line1{2040, 480, 2760, 480, kLineColor},
      Line5{2040, 480, 120, 480, kLineColor},
      Line2{2040, 480, 2040, 960, kLineColor},
      Line3{2040, 960, 240, 960, kLineColor},
      Line4{240, 960, 240, 1680, kLineColor},
      Label2(kCredited) {
  set_title("Thanks");
  SetBorder(Border::FixedToolWindow);
  set_skip_taskbar_hint(true);
  SetClientArea(controls_, {TwipsToPixels(3315), TwipsToPixels(2085), TwipsToPixels(3495), TwipsToPixels(2025)});
  MakeBold(Label1);
  Label1.set_xalign(0.0f);
  Label1.set_yalign(0.0f);
  controls_.Put(Label1, 120, 120, 1695, 255);
  Image1.set(DishPicture());
  controls_.Put(Image1, 2760, 240, 615, 570);
  for (const Line* line : {&Line1, &Line5, &Line2, &Line3, &Line4}) controls_.Draw(*line);
  Label2.set_xalign(0.0f);
  Label2.set_yalign(0.0f);
  controls_.Put(Label2, 120, 1800, 3255, 255);
  controls_.show_all();
}

}  // namespace veloxa
