// SPDX-License-Identifier: GPL-3.0-or-later
// Our file services, driven from the command line for bench/files.
//   files_driver copy SOURCE TARGET   CopyFileTo
//   files_driver delete PATTERN       DeleteMatchingFiles
// Prints what failed and exits 1 when the service fails.
#include "core/file_services.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  veloxa::Status done = veloxa::Status::Error("usage: files_driver copy SOURCE TARGET | delete PATTERN");
  if (command == "copy" && argc == 4) done = veloxa::CopyFileTo(argv[2], argv[3]);
  std::string left;
  if (command == "delete" && argc == 3) done = veloxa::DeleteMatchingFiles(argv[2], left);
  if (!left.empty()) std::printf("%s\n", left.c_str());
  if (done) return 0;
  std::fprintf(stderr, "%s\n", done.error().c_str());
  return 1;
}
