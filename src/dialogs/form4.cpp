#include "dialogs/form4.h"

namespace veloxa {

Form4::Form4() {
  set_title("Internet Options...");
  set_type_hint(Gdk::WINDOW_TYPE_HINT_UTILITY);
  set_resizable(false);
  set_default_size(TwipsToPixels(4455), TwipsToPixels(4950));
  move(TwipsToPixels(2700), TwipsToPixels(1080));
  add(controls_);
  Text1.set_text("http://");
  Text1.get_accessible()->set_name("Homepage");
  controls_.put(Text1, 480, 840, 3495, 285);
  controls_.show_all();
}

}  // namespace veloxa
