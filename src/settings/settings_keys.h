// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the settings file is laid out, shared by the reader and the writer:
// a [SiteUrls] group with one key per address, a [SignIn] group with the
// password hash, an [Engine] group with the web process's memory limit, the
// spell checking and the hardware acceleration, a [Privacy] group with
// the content blocker's rules, and a [View] group with the pages' zoom.
#include "settings/settings.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace veloxa {

inline constexpr std::string_view kSiteUrlsGroup = "SiteUrls";
inline constexpr std::string_view kSignInGroup = "SignIn";
inline constexpr std::string_view kPasswordHashKey = "SignInPasswordHash";
inline constexpr std::string_view kEngineGroup = "Engine";
inline constexpr std::string_view kWebProcessMemoryKey = "WebProcessMemoryLimitMB";
inline constexpr std::string_view kSpellCheckingKey = "SpellChecking";
inline constexpr std::string_view kHardwareAccelerationKey = "HardwareAcceleration";
inline constexpr std::string_view kPrivacyGroup = "Privacy";
inline constexpr std::string_view kContentBlockerRulesKey = "ContentBlockerRules";
inline constexpr std::string_view kViewGroup = "View";
inline constexpr std::string_view kZoomKey = "Zoom";

// Below this many of today's pages would be ended as they load; above it
// (a tebibyte) the number is a slip of the keyboard, not a machine's memory.
inline constexpr std::uint32_t kMinWebProcessMemoryMB = 256;
inline constexpr std::uint32_t kMaxWebProcessMemoryMB = 1024 * 1024;

// The limit `value` gives, or nothing when it is not a whole number of
// megabytes within the bounds above.
std::optional<std::uint32_t> ParseWebProcessMemoryLimit(std::string_view value);

// The zoom `value` gives: a whole number of percent from kMinZoomPercent
// to kMaxZoomPercent, or nothing.
std::optional<std::uint32_t> ParseZoomPercent(std::string_view value);

// "true" or "false", as the settings file writes a switch; nothing else.
std::optional<bool> ParseSwitch(std::string_view value);

// The rule list `value` names: a path from the home folder ("~/"), an
// absolute one, or one from the folder of `settings_file`.
std::filesystem::path ContentBlockerRulesPath(std::string_view value, const std::filesystem::path& settings_file);

// A settings file is a few hundred bytes; anything this large is not one.
inline constexpr std::size_t kSettingsReadLimit = 1024 * 1024;

// What each address must look like so that the code using it works: the
// callers append to some of them or hand them to the mail program.
enum class UrlRule { Web, SignInPage, Netfind, AuctionItem, Mailto };

struct SiteUrlKey {
  std::string_view name;
  std::string SiteUrls::*field;
  UrlRule rule;
};

inline constexpr std::array<SiteUrlKey, 12> kSiteUrlKeys = {{
    {"MakerSite", &SiteUrls::MakerSite, UrlRule::Web},
    {"MakerSignInPage", &SiteUrls::MakerSignInPage, UrlRule::SignInPage},
    {"MakerMailto", &SiteUrls::MakerMailto, UrlRule::Mailto},
    {"BrightfenSite", &SiteUrls::BrightfenSite, UrlRule::Web},
    {"MicrosoftSite", &SiteUrls::MicrosoftSite, UrlRule::Web},
    {"WinfilesSite", &SiteUrls::WinfilesSite, UrlRule::Web},
    {"DownloadSite", &SiteUrls::DownloadSite, UrlRule::Web},
    {"AltavistaSearch", &SiteUrls::AltavistaSearch, UrlRule::Web},
    {"NetfindSearch", &SiteUrls::NetfindSearch, UrlRule::Netfind},
    {"WebCrawlerSearch", &SiteUrls::WebCrawlerSearch, UrlRule::Web},
    {"YahooSearch", &SiteUrls::YahooSearch, UrlRule::Web},
    {"AuctionItemPage", &SiteUrls::AuctionItemPage, UrlRule::AuctionItem},
}};

// What is wrong with `value` under `rule`, or an empty text when nothing is.
std::string CheckSiteUrl(UrlRule rule, std::string_view value);

// The maker's sign-in page on the site `maker_site`.
std::string SignInPageFor(std::string_view maker_site);

// What keeps the password check from using `hash`, or an empty text when
// nothing does. A hash asking for more memory or passes than the limits
// below would hold the window for seconds or for good at each try.
std::string CheckPasswordHash(std::string_view hash);

// Four times the memory and twice the passes that --set-sign-in-password
// writes, for a stronger hash made by hand: about half a second a try.
inline constexpr std::uint64_t kMaxHashMemoryKib = 256 * 1024;
inline constexpr std::uint64_t kMaxHashPasses = 4;
inline constexpr std::uint64_t kMaxHashLanes = 4;

}  // namespace veloxa
