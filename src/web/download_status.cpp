// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/download_status.h"

#include <array>
#include <cstdio>

namespace veloxa {
namespace {

struct Unit {
  const char* name;
  double size;
};

// Decimal units, as the desktop's file manager gives sizes.
Unit UnitFor(guint64 bytes) {
  static constexpr std::array<Unit, 4> kUnits{{{"GB", 1e9}, {"MB", 1e6}, {"kB", 1e3}, {"bytes", 1}}};
  for (const Unit& unit : kUnits) {
    if (static_cast<double>(bytes) >= unit.size) return unit;
  }
  return kUnits.back();
}

std::string Amount(double bytes, const Unit& unit) {
  char text[32];
  if (unit.size == 1)
    std::snprintf(text, sizeof text, "%.0f", bytes);
  else
    std::snprintf(text, sizeof text, "%.1f", bytes / unit.size);
  return text;
}

std::string Size(guint64 bytes) {
  const Unit unit = UnitFor(bytes);
  return Amount(static_cast<double>(bytes), unit) + " " + unit.name;
}

}  // namespace

std::string DownloadingText(const std::vector<DownloadProgress>& downloads) {
  guint64 received = 0, total = 0;
  double speed = 0;
  bool sized = true;
  for (const DownloadProgress& download : downloads) {
    received += download.received;
    total += download.total;
    sized = sized && download.total > 0;
    if (download.seconds > 0) speed += static_cast<double>(download.received) / download.seconds;
  }
  std::string text = downloads.size() == 1 ? "Downloading " + downloads.front().name + ": "
                                           : std::to_string(downloads.size()) + " downloads: ";
  if (sized) {
    text += PartOfWhole(received, total);
  } else {
    text += Size(received);
  }
  if (speed > 0) text += ", " + Size(static_cast<guint64>(speed)) + "/s";
  return text;
}

// "0.4 of 10.0 MB", not "400.0 kB of 10.0 MB".
std::string PartOfWhole(guint64 part, guint64 whole) {
  const Unit unit = UnitFor(whole);
  return Amount(static_cast<double>(part), unit) + " of " + Amount(static_cast<double>(whole), unit) + " " + unit.name;
}

std::optional<double> DownloadedShare(const std::vector<DownloadProgress>& downloads) {
  guint64 received = 0, total = 0;
  for (const DownloadProgress& download : downloads) {
    if (download.total == 0) return std::nullopt;
    received += download.received;
    total += download.total;
  }
  if (total == 0) return std::nullopt;
  return received >= total ? 1.0 : static_cast<double>(received) / static_cast<double>(total);
}

}  // namespace veloxa
