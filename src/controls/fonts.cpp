// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/fonts.h"

#include <fontconfig/fontconfig.h>
#include <gdk/gdk.h>
#include <gtk/gtk.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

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

// The configuration the aliases were last added to.
FcConfig* aliased = nullptr;

void ApplyAliases(FcConfig* config) {
  FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kAliases), FcTrue);
  aliased = config;
}

// Fontconfig rebuilds its configuration from its files on the disk when
// fonts change (GTK does when the desktop says fonts were installed, cairo
// when a rescan falls due), and the aliases, which live only in its memory,
// go with the old one. Before a window draws its next frame, a new
// configuration gets them again, and the texts resolved without them are
// resolved anew.
gboolean ReapplyAfterRebuild(GSignalInvocationHint*, guint, const GValue*, gpointer) {
  FcConfig* current = FcConfigGetCurrent();
  if (current && current != aliased) {
    ApplyAliases(current);
    PangoFontMap* fonts = pango_cairo_font_map_get_default();
    if (PANGO_IS_FC_FONT_MAP(fonts)) pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(fonts));
    if (GdkScreen* screen = gdk_screen_get_default()) gtk_style_context_reset_widgets(screen);
  }
  return TRUE;
}
}  // namespace

void LoadFontAliases() {
  FcConfig* config = FcConfigGetCurrent();
  if (!config) return;
  ApplyAliases(config);
  // Every frame that lays out or draws anything begins with before-paint.
  g_type_class_ref(GDK_TYPE_FRAME_CLOCK);
  g_signal_add_emission_hook(g_signal_lookup("before-paint", GDK_TYPE_FRAME_CLOCK), 0, ReapplyAfterRebuild, nullptr,
                             nullptr);
}

}  // namespace veloxa
