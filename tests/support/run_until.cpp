#include "support/run_until.h"

#include <glib.h>

namespace veloxa::test_support {

bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds bound) {
  const gint64 deadline = g_get_monotonic_time() + bound.count() * 1000;
  // Wakes the loop now and then so the condition is checked even when no
  // event arrives.
  guint tick = g_timeout_add(10, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
  bool met = done();
  while (!met && g_get_monotonic_time() < deadline) {
    g_main_context_iteration(nullptr, TRUE);
    met = done();
  }
  g_source_remove(tick);
  return met;
}

void Pump() {
  while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
}

}  // namespace veloxa::test_support
