#pragma once
// Runs the GLib main loop until a condition holds, for at most a bound.
#include <chrono>
#include <functional>

namespace veloxa::test_support {

// True when `done` became true; false when the bound ran out first.
bool RunUntil(const std::function<bool()>& done,
              std::chrono::milliseconds bound = std::chrono::seconds(20));

// Handles every event that is already waiting, and returns.
void Pump();

}  // namespace veloxa::test_support
