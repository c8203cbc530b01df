// SPDX-License-Identifier: GPL-3.0-or-later
// The sender side of bench/keys: our keystroke service, driven from the
// command line.
//   keys_driver activate TITLE   activate the window, retrying for 10 s
//   keys_driver type FILE        type FILE's text literally into the focused
//                                window, wait until it has taken the keys,
//                                print the seconds that took
//   keys_driver send FILE        the same without waiting: return once every
//                                key has gone out
//   keys_driver sync             wait until the focused window has taken
//                                every key sent so far
#include "core/key_string.h"
#include "x11/x11_keystrokes.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

int main(int argc, char** argv) {
  std::string command = argc > 1 ? argv[1] : "";
  veloxa::X11Keystrokes keys;
  if (command == "activate" && argc == 3) {
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!keys.ActivateWindowByTitle(argv[2])) {
      if (std::chrono::steady_clock::now() > give_up) return 1;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
  }
  if ((command == "type" || command == "send") && argc == 3) {
    std::ifstream in(argv[2], std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    veloxa::EscapedKeyString escaped = veloxa::EscapeKeyString(text.str());
    if (escaped.untypable) {
      std::fprintf(stderr, "%s: character %zu is %s; no key types it\n", argv[2], escaped.untypable->position,
                   escaped.untypable->description.c_str());
      return 1;
    }
    auto start = std::chrono::steady_clock::now();
    bool wait = command == "type";
    auto status = keys.SendKeyString(escaped.keys, wait);
    if (status && !wait) status = keys.Flush();
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (!status) {
      std::fprintf(stderr, "%s\n", status.error().c_str());
      return 1;
    }
    // Flushed now: the benchmark reads the line as the call's return, and
    // the process may go on a few seconds emptying the keycodes it bound.
    std::printf("%.6f\n", took.count());
    std::fflush(stdout);
    return 0;
  }
  if (command == "sync" && argc == 2) {
    auto status = keys.SendKeyString("", true);
    if (!status) std::fprintf(stderr, "%s\n", status.error().c_str());
    return status ? 0 : 1;
  }
  std::fprintf(stderr, "usage: keys_driver activate TITLE | type FILE | send FILE | sync\n");
  return 2;
}
