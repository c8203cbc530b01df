// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/clock.h"

#include <glibmm/main.h>

#include <chrono>
#include <utility>

namespace veloxa {

namespace {
// A source that stays attached and moves its ready time on to the next
// point of its schedule after each call. GLib does not dispatch a source
// again while its callback runs, so calls due meanwhile are dropped.
struct RepeatingSource {
  GSource source;
  Clock::Callback* callback;
  gint64 period_us;
  gint64 due_us;
};

gboolean DispatchRepeating(GSource* source, GSourceFunc, gpointer) {
  auto* self = reinterpret_cast<RepeatingSource*>(source);
  (*self->callback)();
  if (g_source_is_destroyed(source)) return G_SOURCE_REMOVE;
  self->due_us += self->period_us;
  const gint64 now = g_get_monotonic_time();
  if (self->due_us <= now) self->due_us += ((now - self->due_us) / self->period_us + 1) * self->period_us;
  g_source_set_ready_time(source, self->due_us);
  return G_SOURCE_CONTINUE;
}

void FinalizeRepeating(GSource* source) { delete reinterpret_cast<RepeatingSource*>(source)->callback; }

GSourceFuncs repeating_funcs = {nullptr, nullptr, DispatchRepeating, FinalizeRepeating, nullptr, nullptr};
}  // namespace

sigc::connection Clock::CallEachSecond(Callback callback) {
  sigc::connection connection = each_second_.connect(std::move(callback));
  if (!second_scheduled_) ScheduleSecond();
  return connection;
}

// Aligned to the next whole second again each time, so a late wake-up
// never adds up. With nothing left to call it stops.
void Clock::ScheduleSecond() {
  using namespace std::chrono;
  const system_clock::time_point now = WallNow();
  const auto into = duration_cast<milliseconds>(now - system_clock::from_time_t(system_clock::to_time_t(now)));
  second_scheduled_ = true;
  CallAfter(static_cast<int>(1000 - into.count()), [this] { TurnSecond(); });
}

void Clock::TurnSecond() {
  second_scheduled_ = false;
  each_second_.emit();
  if (!each_second_.empty() && !second_scheduled_) ScheduleSecond();
}

GlibClock::~GlibClock() {
  for (auto& [handle, source] : pending_) source.disconnect();
  for (auto& [handle, source] : repeating_) {
    g_source_destroy(source);
    g_source_unref(source);
  }
}

std::int64_t GlibClock::NowMs() const { return g_get_monotonic_time() / 1000; }

std::chrono::system_clock::time_point GlibClock::WallNow() const { return std::chrono::system_clock::now(); }

Clock::Handle GlibClock::CallAfter(int ms, Callback callback) {
  Handle handle = next_++;
  pending_[handle] = Glib::signal_timeout().connect(
      [this, handle, callback = std::move(callback)] {
        pending_.erase(handle);
        callback();
        return false;
      },
      ms < 0 ? 0 : ms);
  return handle;
}

Clock::Handle GlibClock::CallEvery(int ms, Callback callback) {
  GSource* source = g_source_new(&repeating_funcs, sizeof(RepeatingSource));
  auto* self = reinterpret_cast<RepeatingSource*>(source);
  self->callback = new Callback(std::move(callback));
  self->period_us = std::int64_t{ms < 1 ? 1 : ms} * 1000;
  self->due_us = g_get_monotonic_time() + self->period_us;
  g_source_set_ready_time(source, self->due_us);
  g_source_attach(source, nullptr);
  const Handle handle = next_++;
  repeating_[handle] = source;
  return handle;
}

void GlibClock::Cancel(Handle handle) {
  if (auto repeating = repeating_.find(handle); repeating != repeating_.end()) {
    g_source_destroy(repeating->second);
    g_source_unref(repeating->second);
    repeating_.erase(repeating);
    return;
  }
  auto it = pending_.find(handle);
  if (it == pending_.end()) return;
  it->second.disconnect();
  pending_.erase(it);
}

}  // namespace veloxa
