// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/run_until.h"

#include <glib.h>

#include <cstdio>
#include <cstdlib>

namespace veloxa::test_support {
namespace {

bool RunUntilTime(const std::function<bool()>& done, gint64 deadline) {
  // Wakes the loop now and then so the condition is checked even when no
  // event arrives.
  guint tick = g_timeout_add(
      10, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
  bool met = done();
  while (!met && g_get_monotonic_time() < deadline) {
    g_main_context_iteration(nullptr, TRUE);
    met = done();
  }
  g_source_remove(tick);
  return met;
}

double ReadWaitScale() {
  const char* text = std::getenv("VELOXA_TEST_WAIT_SCALE");
  if (!text || !*text) return 1;
  char* end = nullptr;
  const double scale = std::strtod(text, &end);
  if (*end != '\0' || !(scale >= 1)) {
    std::fprintf(stderr, "VELOXA_TEST_WAIT_SCALE must be a number of at least 1, not \"%s\"\n", text);
    std::exit(2);
  }
  return scale;
}

}  // namespace

double WaitScale() {
  static const double scale = ReadWaitScale();
  return scale;
}

bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds bound) {
  const auto scaled = static_cast<gint64>(static_cast<double>(bound.count()) * WaitScale());
  return RunUntilTime(done, g_get_monotonic_time() + scaled * 1000);
}

void RunFor(std::chrono::milliseconds period) {
  RunUntilTime([] { return false; }, g_get_monotonic_time() + period.count() * 1000);
}

void Pump() {
  while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
}

}  // namespace veloxa::test_support
