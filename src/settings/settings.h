// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings read at start from $XDG_CONFIG_HOME/veloxa/veloxa.ini: the
// fixed destinations of menus, buttons and links, the sign-in password,
// which is kept only as an Argon2id hash, how much memory a page may take,
// how the web engine is set up, and the pages' zoom.
#include "core/engine_options.h"
#include "core/status.h"

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace veloxa {

struct SiteUrls {
  std::string MakerSite;
  std::string MakerSignInPage;
  std::string MakerMailto;
  std::string BrightfenSite;
  std::string MicrosoftSite;
  std::string WinfilesSite;
  std::string DownloadSite;
  std::string AltavistaSearch;
  std::string NetfindSearch;
  std::string WebCrawlerSearch;
  std::string YahooSearch;
  std::string AuctionItemPage;

  static SiteUrls Defaults();
};

class SignInPassword {
 public:
  // Holds the hash of the default password, for a settings file that
  // stores none.
  SignInPassword();
  // A hash that CheckPasswordHash refuses accepts no password.
  static SignInPassword FromHash(std::string hash);
  // A stored hash that cannot be read accepts no password: falling back to
  // the default, which the README prints, would let anyone in.
  static SignInPassword Unreadable(std::string why);
  // Constant-time check of a typed password against the stored hash.
  bool Verify(std::string_view candidate) const;
  const std::string& hash() const { return hash_; }
  // Why no password is accepted, or an empty text when the hash is usable.
  const std::string& problem() const { return problem_; }

 private:
  std::string hash_;
  std::string problem_;
};

// A quarter of `physical_bytes`, at most 4 GiB: a page that allocates
// without end is stopped long before the rest of the user's programs run
// short.
std::uint32_t WebProcessMemoryLimitFor(std::uint64_t physical_bytes);

// The limit for this machine's memory.
std::uint32_t DefaultWebProcessMemoryLimitMB();

// The zoom a page may have, in percent of its own size.
inline constexpr std::uint32_t kMinZoomPercent = 30;
inline constexpr std::uint32_t kMaxZoomPercent = 300;

struct Settings {
  SiteUrls urls = SiteUrls::Defaults();
  SignInPassword sign_in;
  // The memory, in MiB, that the web engine lets the process showing the
  // pages use before it ends that process.
  std::uint32_t web_process_memory_limit_mb = DefaultWebProcessMemoryLimitMB();
  EngineOptions engine;
  // Every page opens at this zoom, and Ctrl+0 goes back to it: more than
  // 100 makes pages readable on a screen of many dots to the inch.
  std::uint32_t zoom_percent = 100;
};

// "never", "on-demand" or "always", as the settings file and the command
// line name them; nothing else.
std::optional<HardwareAcceleration> ParseHardwareAcceleration(std::string_view value);
std::string_view HardwareAccelerationName(HardwareAcceleration acceleration);

std::filesystem::path SettingsFile();

// A missing file gives the defaults. Each problem (a malformed line, an
// unknown key, a bad value) is reported once on `errors`, naming the file,
// line and key; what could not be read keeps its default, except a stored
// sign-in hash, which then accepts no password.
Settings LoadSettings(const std::filesystem::path& file, std::ostream& errors);

// Stores the hash of `password` in the file, keeping the rest of it.
Status StoreSignInPassword(const std::filesystem::path& file, std::string_view password);

}  // namespace veloxa
