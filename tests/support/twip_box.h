// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A place from a window's layout, in twips, as the pixels a control
// at that place has (layout_probes.h reads what it has).
#include "controls/twips.h"
#include "support/layout_probes.h"

namespace veloxa::test_support {

inline Box TwipBox(int left, int top, int width, int height) {
  return {TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height)};
}

}  // namespace veloxa::test_support
