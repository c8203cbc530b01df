#include "controls/fonts.h"

#include <fontconfig/fontconfig.h>

namespace veloxa {

namespace {
constexpr const char* kAliases = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <alias binding="same"><family>Comic Sans MS</family><prefer><family>Comic Neue</family></prefer></alias>
  <alias binding="same"><family>MS Sans Serif</family><prefer><family>Liberation Sans</family></prefer></alias>
  <alias binding="same"><family>Arial Narrow</family><prefer><family>Liberation Sans Narrow</family></prefer></alias>
</fontconfig>
)";
}  // namespace

void LoadFontAliases() {
  FcConfig* config = FcConfigGetCurrent();
  if (!config) return;
  FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kAliases), FcTrue);
}

}  // namespace veloxa
