// SPDX-License-Identifier: GPL-3.0-or-later
// Any settings file: it loads, every address in force is one its callers can
// use, and a file that says nothing about the sign-in keeps the default
// password.
#include "settings/settings.h"

#include "fuzz/fuzz_checks.h"
#include "fuzz/fuzz_target.h"
#include "settings/settings_keys.h"

#include <glib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace veloxa::fuzz {
namespace {

// One file, rewritten for each input, in a folder of its own that goes at
// the end of the run.
class ScratchFile {
 public:
  ScratchFile() {
    gchar* made = g_dir_make_tmp("veloxa-fuzz-XXXXXX", nullptr);
    Require(made != nullptr, "no temporary folder for the settings file");
    folder_ = made;
    g_free(made);
  }
  ~ScratchFile() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  std::filesystem::path Holding(std::string_view bytes) const {
    const std::filesystem::path file = folder_ / "veloxa.ini";
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
  }

 private:
  std::filesystem::path folder_;
};

}  // namespace

void CheckSettings(std::string_view file_bytes) {
  static const ScratchFile scratch;
  std::ostringstream errors;
  const Settings settings = LoadSettings(scratch.Holding(file_bytes), errors);

  for (const SiteUrlKey& key : kSiteUrlKeys) {
    const std::string problem = CheckSiteUrl(key.rule, settings.urls.*key.field);
    Require(problem.empty(), std::string(key.name) + " in force " + problem);
  }
  if (file_bytes.find("SignIn") == std::string_view::npos) {
    Require(settings.sign_in.problem().empty() && settings.sign_in.hash() == SignInPassword().hash(),
            "a file without a word of the sign-in changed the sign-in password");
  }
  if (!settings.sign_in.problem().empty()) {
    Require(!settings.sign_in.Verify("amber meadow"), "a hash that cannot be used accepts the default password");
  }
}

}  // namespace veloxa::fuzz

VELOXA_FUZZ_TARGET(veloxa::fuzz::CheckSettings)
