// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs the GLib main loop until a condition holds, for at most a bound.
//
// A slower build (the sanitized one) sets VELOXA_TEST_WAIT_SCALE, and every
// bound given here is that many times longer: a wait for an event then
// still sees it, and a pause that gives something unwanted the time to
// happen gives it as much as it needs there. A period the program keeps by
// the clock itself (a timer's interval) is not the build's speed: RunFor.
#include <chrono>
#include <functional>

namespace veloxa::test_support {

// How many times longer the waits of this run are: VELOXA_TEST_WAIT_SCALE,
// a number of at least 1, or 1 when it is not set.
double WaitScale();

// True when `done` became true; false when the bound ran out first.
bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds bound = std::chrono::seconds(20));

// Runs the loop for the period by the clock, whatever the build's speed.
void RunFor(std::chrono::milliseconds period);

// Handles every event that is already waiting, and returns.
void Pump();

}  // namespace veloxa::test_support
