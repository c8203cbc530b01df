// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the status bar says of the downloads in flight: their name (or how
// many there are), how much has come of how much, and how fast.
#include <glib.h>

#include <optional>
#include <string>
#include <vector>

namespace veloxa {

struct DownloadProgress {
  std::string name;
  guint64 received = 0;
  // Zero when the server did not say.
  guint64 total = 0;
  double seconds = 0;
};

// "Downloading data.bin: 2.1 of 10.0 MB, 1.3 MB/s"; "2 downloads: ..." for
// several, summed. A size the server did not give leaves out "of".
std::string DownloadingText(const std::vector<DownloadProgress>& downloads);

// "0.4 of 10.0 MB": both in the unit of the whole.
std::string PartOfWhole(guint64 part, guint64 whole);

// The share of the whole that has come, from 0 to 1; nothing while the
// size of any of them is unknown.
std::optional<double> DownloadedShare(const std::vector<DownloadProgress>& downloads);

}  // namespace veloxa
