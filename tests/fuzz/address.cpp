// SPDX-License-Identifier: GPL-3.0-or-later
// Any text typed into the address box or read from the last-address file:
// completing it gives an address that completing again keeps, a drive C path
// stays in the drive folder, and completion never makes a harmless text an
// address that runs script.
#include "core/address.h"

#include "core/drive_c.h"
#include "fuzz/fuzz_checks.h"
#include "fuzz/fuzz_target.h"

#include <glib.h>

#include <filesystem>
#include <memory>

namespace veloxa::fuzz {
namespace {

std::string_view Trimmed(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n";
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// "C:\x", "c:/x": a path the completion maps onto the drive folder.
bool IsDriveCPath(std::string_view text) {
  return text.size() >= 3 && (text[0] == 'C' || text[0] == 'c') && text[1] == ':' &&
         (text[2] == '\\' || text[2] == '/');
}

std::filesystem::path FileOf(const std::string& address) {
  std::unique_ptr<gchar, decltype(&g_free)> file(g_filename_from_uri(address.c_str(), nullptr, nullptr), &g_free);
  Require(file != nullptr, "a drive C path completes to no file address: " + address);
  return file.get();
}

}  // namespace

void CheckAddress(std::string_view typed) {
  const std::string address = CompleteAddress(typed);
  Require(!address.empty(), "an empty address");
  Require(CompleteAddress(address) == address, "completing a completed address changes it");
  Require(!RunsScript(address) || RunsScript(typed), "completion made an address that runs script");

  if (IsDriveCPath(Trimmed(typed))) {
    const std::filesystem::path relative = FileOf(address).lexically_normal().lexically_relative(DriveCRoot());
    Require(!relative.empty() && *relative.begin() != "..", "a drive C path opens a file outside the drive folder");
  }
}

}  // namespace veloxa::fuzz

VELOXA_FUZZ_TARGET(veloxa::fuzz::CheckAddress)
