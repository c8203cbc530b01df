// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings_keys.h"

#include <glib.h>

#include <algorithm>
#include <memory>

namespace veloxa {
namespace {

constexpr std::string_view kSignInPath = "/tlc.html";
constexpr std::string_view kNetfindPath = "/netfind/";
constexpr std::string_view kAuctionPath = "/aw-cgi/eBayISAPI.dll";
constexpr std::string_view kAuctionQuery = "ViewItem&item=";

struct UriDeleter {
  void operator()(GUri* uri) const { g_uri_unref(uri); }
};
using UriPtr = std::unique_ptr<GUri, UriDeleter>;

// GUri lets blanks and control characters through; no address has them.
bool HasBlankOrControl(std::string_view value) {
  return std::any_of(value.begin(), value.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7F;
  });
}

UriPtr ParseWebAddress(std::string_view value) {
  if (HasBlankOrControl(value)) return nullptr;
  UriPtr uri(g_uri_parse(std::string(value).c_str(), G_URI_FLAGS_NONE, nullptr));
  if (!uri) return nullptr;
  const std::string_view scheme = g_uri_get_scheme(uri.get());
  const char* host = g_uri_get_host(uri.get());
  if ((scheme != "http" && scheme != "https") || host == nullptr || *host == '\0') return nullptr;
  return uri;
}

bool IsMailto(std::string_view value) {
  constexpr std::string_view kScheme = "mailto:";
  return value.size() > kScheme.size() && g_ascii_strncasecmp(value.data(), kScheme.data(), kScheme.size()) == 0 &&
         !HasBlankOrControl(value);
}

std::string_view Text(const char* text) { return text ? std::string_view(text) : std::string_view(); }

}  // namespace

SiteUrls SiteUrls::Defaults() {
  SiteUrls urls;
  urls.MakerSite = "http://www.corvane.com";
  urls.MakerSignInPage = SignInPageFor(urls.MakerSite);
  urls.MakerMailto = "mailto:webmaster@corvane.com";
  urls.BrightfenSite = "http://www.brightfen.com";
  urls.MicrosoftSite = "http://www.microsoft.com";
  urls.WinfilesSite = "http://www.winfiles.com";
  urls.DownloadSite = "http://www.download.com";
  urls.AltavistaSearch = "http://www.altavista.com";
  urls.NetfindSearch = "http://www.aol.com/netfind/";
  urls.WebCrawlerSearch = "http://www.webcrawler.com";
  urls.YahooSearch = "http://www.yahoo.com";
  urls.AuctionItemPage = "http://cgi.ebay.com/aw-cgi/eBayISAPI.dll?ViewItem&item=";
  return urls;
}

std::string SignInPageFor(std::string_view maker_site) {
  while (!maker_site.empty() && maker_site.back() == '/') maker_site.remove_suffix(1);
  return std::string(maker_site) + std::string(kSignInPath);
}

std::string CheckSiteUrl(UrlRule rule, std::string_view value) {
  if (value.empty()) return "is empty";
  if (rule == UrlRule::Mailto) return IsMailto(value) ? "" : "must be a mailto: address";

  const UriPtr uri = ParseWebAddress(value);
  const std::string web = "must be an http:// or https:// address";
  if (rule == UrlRule::Web) return uri ? "" : web;
  if (rule == UrlRule::SignInPage) {
    if (uri && value.ends_with(kSignInPath)) return "";
    return web + " ending in " + std::string(kSignInPath);
  }
  if (rule == UrlRule::Netfind) {
    if (uri && Text(g_uri_get_path(uri.get())) == kNetfindPath) return "";
    return web + " with the path " + std::string(kNetfindPath);
  }
  if (uri && Text(g_uri_get_path(uri.get())) == kAuctionPath && Text(g_uri_get_query(uri.get())) == kAuctionQuery &&
      !g_uri_get_fragment(uri.get()))
    return "";
  return web + " of a host followed by " + std::string(kAuctionPath) + "?" + std::string(kAuctionQuery);
}

}  // namespace veloxa
