// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fuzz target is a check over one input that throws FuzzFailure when the
// code under test breaks a promise its header makes; a crash or a
// sanitizer report fails it as well. Built with VELOXA_FUZZER, each
// target's file is a libFuzzer target; in the normal tests the same checks
// replay the seeds and every crash input found (replay_test.cpp).
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace veloxa::fuzz {

struct FuzzFailure : std::logic_error {
  using std::logic_error::logic_error;
};

inline void Require(bool holds, const std::string& what) {
  if (!holds) throw FuzzFailure(what);
}

}  // namespace veloxa::fuzz

#ifdef VELOXA_FUZZER
#include <cstdio>
#include <cstdlib>
// A broken promise ends the run as a crash does, so libFuzzer keeps the
// input; the message says which promise.
#define VELOXA_FUZZ_TARGET(check)                                                     \
  extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { \
    try {                                                                             \
      check(std::string_view(reinterpret_cast<const char*>(data), size));             \
    } catch (const veloxa::fuzz::FuzzFailure& failure) {                              \
      std::fprintf(stderr, "fuzz check failed: %s\n", failure.what());                \
      std::abort();                                                                   \
    }                                                                                 \
    return 0;                                                                         \
  }
#else
#define VELOXA_FUZZ_TARGET(check)
#endif
