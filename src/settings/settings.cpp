// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the settings file. Start at LoadSettings: the file is parsed with
// Glib::KeyFile, and a scan of the raw text (ini_lines.h) gives each message
// its line and lets a file with bad lines be read without them.
#include "settings/settings.h"

#include "core/text_file.h"
#include "settings/ini_lines.h"
#include "settings/settings_keys.h"

#include <glib.h>
#include <glibmm/keyfile.h>
#include <glibmm/miscutils.h>

#include <algorithm>
#include <map>
#include <optional>
#include <ostream>
#include <set>

namespace veloxa {
namespace {

// Collects the problems and writes them in the order of their lines, as a
// user reads the file, with what concerns the whole file last.
class Report {
 public:
  Report(const std::filesystem::path& file, std::ostream& out) : file_(file.string()), out_(out) {}
  Report(const Report&) = delete;
  Report& operator=(const Report&) = delete;
  ~Report() {
    std::stable_sort(lines_.begin(), lines_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [line, what] : lines_) out_ << "veloxa: " << file_ << ":" << line << ": " << what << '\n';
    for (const std::string& what : whole_) out_ << "veloxa: " << file_ << ": " << what << '\n';
  }
  void At(int line, const std::string& what) { lines_.emplace_back(line, what); }
  void Whole(const std::string& what) { whole_.push_back(what); }

 private:
  std::string file_;
  std::ostream& out_;
  std::vector<std::pair<int, std::string>> lines_;
  std::vector<std::string> whole_;
};

// KeyFile's own message, or nothing when the text parses.
std::optional<std::string> Parse(Glib::KeyFile& keys, std::string_view text) {
  try {
    keys.load_from_data(std::string(text), Glib::KEY_FILE_NONE);
    return std::nullopt;
  } catch (const Glib::Error& error) {
    return error.what().raw();
  }
}

// A blank at either end of a value is invisible in an editor and never
// belongs to an address or a hash.
std::string Trim(std::string value) {
  const auto space = [](char c) { return g_ascii_isspace(c); };
  value.erase(value.begin(), std::find_if_not(value.begin(), value.end(), space));
  value.erase(std::find_if_not(value.rbegin(), value.rend(), space).base(), value.end());
  return value;
}

const SiteUrlKey* FindSiteUrlKey(std::string_view name) {
  const auto* found =
      std::find_if(kSiteUrlKeys.begin(), kSiteUrlKeys.end(), [&](const SiteUrlKey& key) { return key.name == name; });
  return found == kSiteUrlKeys.end() ? nullptr : found;
}

bool IsKnownKey(const IniEntry& entry) {
  if (entry.group == kSiteUrlsGroup) return FindSiteUrlKey(entry.key) != nullptr;
  if (entry.group == kEngineGroup)
    return entry.key == kWebProcessMemoryKey || entry.key == kSpellCheckingKey || entry.key == kHardwareAccelerationKey;
  if (entry.group == kPrivacyGroup) return entry.key == kContentBlockerRulesKey;
  if (entry.group == kViewGroup) return entry.key == kZoomKey;
  return entry.group == kSignInGroup && entry.key == kPasswordHashKey;
}

bool IsKnownGroup(std::string_view group) {
  return group == kSiteUrlsGroup || group == kSignInGroup || group == kEngineGroup || group == kPrivacyGroup ||
         group == kViewGroup;
}

void ReportUnknownNames(const IniScan& scan, Report& report) {
  std::set<std::string> groups;
  for (const IniEntry& entry : scan.groups) {
    if (!IsKnownGroup(entry.group) && groups.insert(entry.group).second)
      report.At(entry.line, "Unknown group [" + entry.group + "]; it is ignored.");
  }
  std::set<std::pair<std::string, std::string>> keys;
  for (const IniEntry& entry : scan.keys) {
    if (IsKnownGroup(entry.group) && !IsKnownKey(entry) && keys.insert({entry.group, entry.key}).second)
      report.At(entry.line, "Unknown key [" + entry.group + "] " + entry.key + "; it is ignored.");
  }
}

// KeyFile keeps the last of repeated keys, so each known key is checked at
// the last line that sets it.
std::vector<IniEntry> KnownKeysByLastLine(const IniScan& scan) {
  std::map<std::pair<std::string, std::string>, IniEntry> last;
  for (const IniEntry& entry : scan.keys) {
    if (IsKnownKey(entry)) last[{entry.group, entry.key}] = entry;
  }
  std::vector<IniEntry> entries;
  for (auto& [name, entry] : last) entries.push_back(entry);
  std::sort(entries.begin(), entries.end(), [](const IniEntry& a, const IniEntry& b) { return a.line < b.line; });
  return entries;
}

void ReadWebProcessMemoryLimit(const std::string& name, const std::string& value, int line, Report& report,
                               Settings& settings) {
  if (const std::optional<std::uint32_t> limit = ParseWebProcessMemoryLimit(value)) {
    settings.web_process_memory_limit_mb = *limit;
    return;
  }
  report.At(line, name + " must be a whole number of megabytes from " + std::to_string(kMinWebProcessMemoryMB) +
                      " to " + std::to_string(kMaxWebProcessMemoryMB) + "; the default, " +
                      std::to_string(settings.web_process_memory_limit_mb) + ", is used.");
}

void ReadZoom(const std::string& name, const std::string& value, int line, Report& report, Settings& settings) {
  if (const std::optional<std::uint32_t> percent = ParseZoomPercent(value)) {
    settings.zoom_percent = *percent;
    return;
  }
  report.At(line, name + " must be a whole number of percent from " + std::to_string(kMinZoomPercent) + " to " +
                      std::to_string(kMaxZoomPercent) + "; the default, " + std::to_string(settings.zoom_percent) +
                      ", is used.");
}

void ReadEngineValue(const IniEntry& entry, const std::string& name, const std::string& value, Report& report,
                     Settings& settings) {
  if (entry.key == kWebProcessMemoryKey) {
    ReadWebProcessMemoryLimit(name, value, entry.line, report, settings);
  } else if (entry.key == kSpellCheckingKey) {
    if (const std::optional<bool> on = ParseSwitch(value))
      settings.engine.spell_checking = *on;
    else
      report.At(entry.line, name + " must be true or false; the default, true, is used.");
  } else if (const std::optional<HardwareAcceleration> policy = ParseHardwareAcceleration(value)) {
    settings.engine.hardware_acceleration = *policy;
  } else {
    report.At(entry.line, name + " must be never, on-demand or always; the default, never, is used.");
  }
}

void ReadValues(const Glib::KeyFile& keys, const IniScan& scan, const std::filesystem::path& file, Report& report,
                Settings& settings) {
  bool site_given = false;
  bool sign_in_page_given = false;
  for (const IniEntry& entry : KnownKeysByLastLine(scan)) {
    if (entry.group == kSignInGroup) continue;
    const std::string name = "[" + entry.group + "] " + entry.key;
    std::string value;
    try {
      value = Trim(keys.get_string(entry.group, entry.key).raw());
    } catch (const Glib::Error& error) {
      report.At(entry.line, name + " cannot be read (" + error.what().raw() + "); the default is used.");
      continue;
    }

    if (entry.group == kEngineGroup) {
      ReadEngineValue(entry, name, value, report, settings);
      continue;
    }
    if (entry.group == kViewGroup) {
      ReadZoom(name, value, entry.line, report, settings);
      continue;
    }
    if (entry.group == kPrivacyGroup) {
      // An empty value, as a template of the file leaves it, is no blocker.
      if (!value.empty()) settings.engine.content_blocker_rules = ContentBlockerRulesPath(value, file);
      continue;
    }
    const SiteUrlKey& key = *FindSiteUrlKey(entry.key);
    const std::string problem = CheckSiteUrl(key.rule, value);
    if (!problem.empty()) {
      report.At(entry.line, name + " " + problem + "; the default is used.");
      continue;
    }
    settings.urls.*key.field = value;
    site_given |= key.field == &SiteUrls::MakerSite;
    sign_in_page_given |= key.field == &SiteUrls::MakerSignInPage;
  }
  // The sign-in page lives on the maker's site, wherever the user puts it.
  if (site_given && !sign_in_page_given) settings.urls.MakerSignInPage = SignInPageFor(settings.urls.MakerSite);
}

constexpr std::string_view kNoPasswordAccepted =
    "; no sign-in password is accepted until veloxa --set-sign-in-password stores a new one";

// The group that line `line` belongs to: the last valid header above it.
std::string GroupAt(const IniScan& scan, int line) {
  std::string group;
  for (const IniEntry& header : scan.groups) {
    if (header.line > line) break;
    group = header.group;
  }
  return group;
}

// The first line that keeps something for the sign-in, readable or not: the
// hash's key in any group, or any line of the [SignIn] group. Only a file
// without one has no hash stored and gets the default password.
std::optional<int> FirstSignInLine(const IniScan& scan, const std::vector<IniProblem>& dropped) {
  std::optional<int> first;
  const auto note = [&](int line) { first = std::min(first.value_or(line), line); };
  for (const IniEntry& entry : scan.keys) {
    if (entry.key == kPasswordHashKey || entry.group == kSignInGroup) note(entry.line);
  }
  for (const auto* problems : {&scan.problems, &dropped}) {
    for (const IniProblem& problem : *problems) {
      if (GroupAt(scan, problem.line) == kSignInGroup) note(problem.line);
    }
  }
  return first;
}

std::optional<IniEntry> StoredHashEntry(const IniScan& scan) {
  for (const IniEntry& entry : KnownKeysByLastLine(scan)) {
    if (entry.group == kSignInGroup) return entry;
  }
  return std::nullopt;
}

SignInPassword ReadSignIn(const Glib::KeyFile& keys, const IniScan& scan, const std::vector<IniProblem>& dropped,
                          const std::string& file, Report& report) {
  const std::optional<IniEntry> entry = StoredHashEntry(scan);
  if (!entry) {
    const std::optional<int> line = FirstSignInLine(scan, dropped);
    if (!line) return SignInPassword();
    const std::string what =
        "This line is about the sign-in, but no [SignIn] " + std::string(kPasswordHashKey) + " can be read";
    report.At(*line, what + std::string(kNoPasswordAccepted) + ".");
    return SignInPassword::Unreadable(file + ":" + std::to_string(*line) + ": " + what + ".");
  }

  std::string value;
  std::string problem;
  try {
    value = Trim(keys.get_string(entry->group, entry->key).raw());
    problem = CheckPasswordHash(value);
  } catch (const Glib::Error& error) {
    problem = "cannot be read (" + error.what().raw() + ")";
  }
  if (problem.empty()) return SignInPassword::FromHash(value);
  const std::string what = "[" + entry->group + "] " + entry->key + " " + problem;
  report.At(entry->line, what + std::string(kNoPasswordAccepted) + ".");
  return SignInPassword::Unreadable(file + ":" + std::to_string(entry->line) + ": " + what + ".");
}

}  // namespace

std::filesystem::path SettingsFile() {
  return std::filesystem::path(Glib::get_user_config_dir()) / "veloxa" / "veloxa.ini";
}

Settings LoadSettings(const std::filesystem::path& file, std::ostream& errors) {
  Settings settings;
  const FileRead read = ReadFileBytes(file, kSettingsReadLimit);
  if (read.outcome == FileRead::Outcome::Missing) return settings;
  if (read.outcome == FileRead::Outcome::Refused) {
    // The file may hold a hash: the default password must not stand in.
    errors << "veloxa: " << read.error << " The default settings are used" << kNoPasswordAccepted << ".\n";
    settings.sign_in = SignInPassword::Unreadable(read.error);
    return settings;
  }

  Report report(file, errors);
  std::string_view text = WithoutByteOrderMark(read.bytes);
  const std::vector<IniProblem> nul_lines = LinesWithNul(text);
  std::string without_nul;
  if (!nul_lines.empty()) {
    for (const IniProblem& problem : nul_lines) report.At(problem.line, problem.what + "; the line is ignored.");
    without_nul = WithoutProblemLines(text, nul_lines);
    text = without_nul;
  }
  const IniScan scan = ScanIni(text);
  Glib::KeyFile keys;
  if (std::optional<std::string> failure = Parse(keys, text)) {
    for (const IniProblem& problem : scan.problems) report.At(problem.line, problem.what + "; the line is ignored.");
    if (!scan.problems.empty()) failure = Parse(keys, WithoutProblemLines(text, scan.problems));
    if (failure) {
      const bool keeps_sign_in = FirstSignInLine(scan, nul_lines).has_value();
      report.Whole(*failure + "; the default settings are used" +
                   std::string(keeps_sign_in ? kNoPasswordAccepted : "") + ".");
      if (keeps_sign_in) settings.sign_in = SignInPassword::Unreadable(file.string() + ": " + *failure + ".");
      return settings;
    }
  }

  ReportUnknownNames(scan, report);
  ReadValues(keys, scan, file, report, settings);
  settings.sign_in = ReadSignIn(keys, scan, nul_lines, file.string(), report);
  return settings;
}

}  // namespace veloxa
