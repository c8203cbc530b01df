// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings.h"

#include "settings/set_password.h"
#include "settings/settings_keys.h"
#include "support/temp_dir.h"

#include <fcntl.h>
#include <glibmm/miscutils.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sodium.h>
#include <termios.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string_view>

namespace veloxa {
namespace {

using test_support::ReadBytes;
using test_support::TempDir;

using ::testing::AllOf;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::SizeIs;

constexpr const char* kDefaultPassword = "amber meadow";
constexpr const char* kNoneAccepted = "no sign-in password is accepted";

const SiteUrlKey& KeyNamed(std::string_view name) {
  for (const SiteUrlKey& key : kSiteUrlKeys) {
    if (key.name == name) return key;
  }
  throw std::invalid_argument(std::string(name));
}

class SettingsTest : public ::testing::Test {
 protected:
  Settings Load(const std::string& text) {
    dir.Write("veloxa.ini", text);
    return LoadSettings(file, errors);
  }

  std::vector<std::string> Messages() const {
    std::vector<std::string> lines;
    std::istringstream in(errors.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  // The message about line `line` of the file, naming `what`.
  ::testing::Matcher<std::string> About(int line, const std::string& what) const {
    return ::testing::AllOf(HasSubstr(file.string() + ":" + std::to_string(line) + ": "), HasSubstr(what));
  }

  TempDir dir;
  std::filesystem::path file = dir.path() / "veloxa.ini";
  std::ostringstream errors;
};

TEST_F(SettingsTest, SettingsFileIsInTheUserConfigFolder) {
  const char* config_home = std::getenv("XDG_CONFIG_HOME");
  if (config_home == nullptr) GTEST_SKIP() << "run through tests/isolated.sh, which sets XDG_CONFIG_HOME";
  EXPECT_EQ(SettingsFile(), std::filesystem::path(config_home) / "veloxa" / "veloxa.ini");
}

TEST_F(SettingsTest, MissingFileGivesTheDefaultsSilently) {
  const Settings settings = LoadSettings(file, errors);
  EXPECT_THAT(Messages(), IsEmpty());
  const SiteUrls defaults = SiteUrls::Defaults();
  for (const SiteUrlKey& key : kSiteUrlKeys) EXPECT_EQ(settings.urls.*key.field, defaults.*key.field);
  EXPECT_TRUE(settings.sign_in.Verify(kDefaultPassword));
}

TEST_F(SettingsTest, DefaultsHaveTheFixedPartsAndReadBackUnchanged) {
  const SiteUrls defaults = SiteUrls::Defaults();
  EXPECT_EQ(defaults.MakerSignInPage, defaults.MakerSite + "/tlc.html");
  EXPECT_TRUE(defaults.MakerMailto.starts_with("mailto:"));
  EXPECT_TRUE(defaults.NetfindSearch.ends_with("/netfind/"));
  EXPECT_TRUE(defaults.AuctionItemPage.ends_with("/aw-cgi/eBayISAPI.dll?ViewItem&item="));

  std::string text = "[SiteUrls]\n";
  for (const SiteUrlKey& key : kSiteUrlKeys) text += std::string(key.name) + "=" + defaults.*key.field + "\n";
  const Settings settings = Load(text);
  EXPECT_THAT(Messages(), IsEmpty());
  for (const SiteUrlKey& key : kSiteUrlKeys) {
    EXPECT_EQ(settings.urls.*key.field, defaults.*key.field) << key.name;
  }
}

TEST_F(SettingsTest, PasswordMatchesOnlyExactly) {
  const SignInPassword password;
  const std::string_view default_password = kDefaultPassword;
  EXPECT_EQ(default_password.size(), 12u);
  EXPECT_EQ(std::count(default_password.begin(), default_password.end(), ' '), 1);
  EXPECT_TRUE(password.Verify(kDefaultPassword));
  for (const char* wrong :
       {"", "amber meadow ", " amber meadow", "Amber meadow", "amber  meadow", "amber meado", "amber"}) {
    EXPECT_FALSE(password.Verify(wrong)) << '"' << wrong << '"';
  }
  EXPECT_FALSE(SignInPassword::FromHash("").Verify(""));
  EXPECT_FALSE(SignInPassword::FromHash("amber meadow").Verify(kDefaultPassword));
}

TEST_F(SettingsTest, ReadsEveryKey) {
  const std::pair<const char*, const char*> values[] = {
      {"MakerSite", "https://maker.example"},
      {"MakerSignInPage", "https://login.maker.example/members/tlc.html"},
      {"MakerMailto", "mailto:help@maker.example"},
      {"BrightfenSite", "http://brightfen.example/"},
      {"MicrosoftSite", "http://software.example/"},
      {"WinfilesSite", "http://files.example/win"},
      {"DownloadSite", "http://download.example/"},
      {"AltavistaSearch", "http://altavista.example/"},
      {"NetfindSearch", "http://search.example:8080/netfind/"},
      {"WebCrawlerSearch", "https://crawler.example/"},
      {"YahooSearch", "https://yahoo.example/"},
      {"AuctionItemPage", "http://127.0.0.1:8000/aw-cgi/eBayISAPI.dll?ViewItem&item="},
  };
  ASSERT_EQ(std::size(values), kSiteUrlKeys.size());
  // A byte-order mark, CR LF line ends, comments and blanks around the
  // value are what a Windows editor leaves.
  std::string text = "\xEF\xBB\xBF# addresses\r\n[SiteUrls]\r\n";
  for (const auto& [name, value] : values) text += std::string(name) + " =  " + value + " \r\n";
  const Settings settings = Load(text);
  EXPECT_THAT(Messages(), IsEmpty());
  for (const auto& [name, value] : values) EXPECT_EQ(settings.urls.*KeyNamed(name).field, value) << name;
}

TEST_F(SettingsTest, SignInPageFollowsTheUsersMakerSite) {
  const struct {
    const char* lines;
    const char* sign_in_page;
  } cases[] = {
      {"MakerSite=https://maker.example", "https://maker.example/tlc.html"},
      {"MakerSite=https://maker.example/", "https://maker.example/tlc.html"},
      {"MakerSite=https://maker.example\nMakerSignInPage=https://login.example/tlc.html",
       "https://login.example/tlc.html"},
      {"MakerSite=https://maker.example\nMakerSignInPage=https://login.example/other.html",
       "https://maker.example/tlc.html"},
      {"MakerSite=maker.example", "http://www.corvane.com/tlc.html"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    EXPECT_EQ(Load(std::string("[SiteUrls]\n") + c.lines + "\n").urls.MakerSignInPage, c.sign_in_page);
  }
}

TEST_F(SettingsTest, UnknownGroupsAndKeysAreReportedByLineAndTheRestIsRead) {
  const Settings settings = Load(
      "# settings\n"
      "[SiteUrls]\n"
      "MakerSite=https://maker.example\n"
      "Colour=blue\n"
      "[Window]\n"
      "Width=3\n"
      "[SignIn]\n"
      "Password=amber meadow\n"
      "[SiteUrls]\n"
      "YahooSearch=https://yahoo.example/\n"
      "MakerSite[de]=https://maker.example/de\n"
      "Colour=red\n");
  EXPECT_THAT(Messages(), ::testing::ElementsAre(About(4, "Colour"), About(5, "[Window]"), About(8, "Password"),
                                                 About(8, kNoneAccepted), About(11, "MakerSite[de]")));
  EXPECT_EQ(settings.urls.MakerSite, "https://maker.example");
  EXPECT_EQ(settings.urls.YahooSearch, "https://yahoo.example/");
}

TEST_F(SettingsTest, BadValuesAreReportedAndKeepTheirDefaults) {
  const struct {
    const char* group;
    std::string line;
  } cases[] = {
      {"SiteUrls", "MakerSite="},
      {"SiteUrls", "MakerSite=ftp://maker.example"},
      {"SiteUrls", "MakerSite=www.maker.example"},
      {"SiteUrls", "MakerSite=http://maker example.com"},
      {"SiteUrls", "MakerSite=caf\xE9"},
      {"SiteUrls", "MakerSite=http://maker.example/a\\qb"},
      {"SiteUrls", "YahooSearch=http://"},
      {"SiteUrls", "MakerMailto=webmaster@maker.example"},
      {"SiteUrls", "MakerMailto=mailto:"},
      {"SiteUrls", "NetfindSearch=http://search.example/search/"},
      {"SiteUrls", "AuctionItemPage=http://auction.example/item="},
      {"SiteUrls", "AuctionItemPage=http://auction.example/shop/aw-cgi/eBayISAPI.dll?ViewItem&item="},
      {"SiteUrls", "MakerSignInPage=http://maker.example/login.html"},
  };
  const SiteUrls defaults = SiteUrls::Defaults();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    errors.str("");
    const std::string key = c.line.substr(0, c.line.find('='));
    const Settings settings = Load("[" + std::string(c.group) + "]\n# the value:\n" + c.line + "\n");
    EXPECT_THAT(Messages(), ::testing::ElementsAre(About(3, key)));
    EXPECT_EQ(settings.urls.*KeyNamed(key).field, defaults.*KeyNamed(key).field);
  }
}

// `password` hashed as --set-sign-in-password does, but with these costs.
std::string HashWithCosts(const char* password, unsigned long long passes, std::size_t memory_kib) {
  char hash[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(hash, password, std::strlen(password), passes, memory_kib * 1024) != 0)
    throw std::runtime_error("crypto_pwhash_str failed");
  return hash;
}

// The default password's hash as a file may hold it, with other costs.
std::string DefaultHashWithCosts(const std::string& costs) {
  const std::string hash = SignInPassword().hash();
  const std::size_t start = hash.find("$m=") + 1;
  return hash.substr(0, start) + costs + hash.substr(hash.find('$', start));
}

TEST_F(SettingsTest, AStoredHashIsUsedOnlyWhenItCanBeReadAndIsWithinTheCostLimits) {
  using namespace std::string_literals;
  char argon2i[crypto_pwhash_STRBYTES];
  ASSERT_EQ(crypto_pwhash_str_alg(argon2i, kDefaultPassword, std::strlen(kDefaultPassword),
                                  crypto_pwhash_argon2i_OPSLIMIT_INTERACTIVE,
                                  crypto_pwhash_argon2i_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2I13),
            0);
  const std::string usable = HashWithCosts("gold oranges", 2, 8);
  const std::string stronger = HashWithCosts("gold oranges", kMaxHashPasses + 1, 8);
  // Line 0: a problem of the whole file.
  const struct {
    std::string text;
    int line;
  } cases[] = {
      {"[SignIn]\n# the hash:\nSignInPasswordHash=amber meadow\n", 3},
      {"[SignIn]\n# the hash:\nSignInPasswordHash=$argon2id$v=19$m=65536,t=2,p=1$abc\n", 3},
      {"[SignIn]\n# the hash:\nSignInPasswordHash=\n", 3},
      {"[SignIn]\n# the hash:\nSignInPasswordHash="s + argon2i + "\n", 3},
      {"[SignIn]\n# the hash:\nSignInPasswordHash=\\q" + usable + "\n", 3},
      {"[SignIn]\n# the hash:\nSignInPasswordHash=" + stronger + "\n", 3},
      {"[SignIn]\n\nSignInPasswordHash=" + DefaultHashWithCosts("m=65536,t=4294967295,p=1") + "\n", 3},
      {"[SignIn]\n\nSignInPasswordHash=" + DefaultHashWithCosts("m=4194304,t=2,p=1") + "\n", 3},
      {"[SignIn]\n\nSignInPasswordHash=" + DefaultHashWithCosts("m=262145,t=2,p=1") + "\n", 3},
      {"[SignIn]\n\nSignInPasswordHash=" + DefaultHashWithCosts("m=65536,t=2,p=5") + "\n", 3},
      {"[SignIn]\n\nSignInPasswordHash=" + DefaultHashWithCosts("m=99999999999999999999,t=2,p=1") + "\n", 3},
      // The hash's line damaged beyond reading, or its group's header lost.
      {"[SignIn]\n\nSignInPasswordHash=$argon2id$v=19$m=65536,t=2,p=1$\0\n"s, 3},
      {"[SignIn]\n\nSignInPasswordHash $argon2id$v=19$m=65536,t=2,p=1$\n", 3},
      {"[SignIn]\n\nSignInPassword=amber meadow\n", 3},
      {"[SiteUrls]\nMakerSite=https://maker.example\nSignInPasswordHash=" + usable + "\n", 3},
      {"[SiteUrls]\nEncoding=latin1\n[SignIn]\nSignInPasswordHash=" + usable + "\n", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    errors.str("");
    const Settings settings = Load(c.text);
    const std::string where = file.string() + (c.line ? ":" + std::to_string(c.line) : "") + ": ";
    // Checked first: a hash with huge costs takes for ever to verify.
    ASSERT_THAT(Messages(), Contains(AllOf(HasSubstr(where), HasSubstr(kNoneAccepted))));
    EXPECT_THAT(settings.sign_in.problem(), HasSubstr(where));
    EXPECT_FALSE(settings.sign_in.Verify(kDefaultPassword));
    EXPECT_FALSE(settings.sign_in.Verify("gold oranges"));
  }

  // Up to the limits the hash is used; a file that keeps nothing for the
  // sign-in has the default password.
  errors.str("");
  const std::string strongest_passes = HashWithCosts("gold oranges", kMaxHashPasses, 8);
  const std::string largest_memory = HashWithCosts("gold oranges", 1, kMaxHashMemoryKib);
  for (const std::string& hash : {strongest_passes, largest_memory}) {
    SCOPED_TRACE(hash);
    const Settings settings = Load("[SignIn]\nSignInPasswordHash=" + hash + "\n");
    EXPECT_THAT(Messages(), IsEmpty());
    EXPECT_TRUE(settings.sign_in.Verify("gold oranges"));
    EXPECT_FALSE(settings.sign_in.Verify(kDefaultPassword));
  }
  for (const char* text : {"[SiteUrls]\nMakerSite=https://maker.example\n", "[SignIn]\n# none yet\n"}) {
    SCOPED_TRACE(text);
    const Settings settings = Load(text);
    EXPECT_THAT(Messages(), IsEmpty());
    EXPECT_TRUE(settings.sign_in.Verify(kDefaultPassword));
  }
}

// The machine's memory as the kernel counts it, in bytes.
std::uint64_t MachineMemory() {
  std::ifstream meminfo("/proc/meminfo");
  std::string name;
  std::uint64_t kib = 0;
  meminfo >> name >> kib;
  EXPECT_EQ(name, "MemTotal:");
  return kib * 1024;
}

TEST_F(SettingsTest, WebProcessMemoryLimitIsAQuarterOfTheMachineAndAtMost4GiB) {
  constexpr std::uint64_t kGiB = 1024ull * 1024 * 1024;
  const struct {
    std::uint64_t machine;
    std::uint32_t limit_mb;
  } cases[] = {
      {512 * 1024 * 1024, 256},  // never below what a page needs
      {2 * kGiB, 512},          {6 * kGiB + 1, 1536}, {16 * kGiB, 4096}, {23 * kGiB, 4096}, {1024 * kGiB, 4096},
  };
  for (const auto& c : cases) EXPECT_EQ(WebProcessMemoryLimitFor(c.machine), c.limit_mb) << c.machine;

  EXPECT_EQ(LoadSettings(file, errors).web_process_memory_limit_mb, WebProcessMemoryLimitFor(MachineMemory()));
  EXPECT_EQ(Load("[SiteUrls]\nMakerSite=https://maker.example\n").web_process_memory_limit_mb,
            WebProcessMemoryLimitFor(MachineMemory()));
}

TEST_F(SettingsTest, WebProcessMemoryLimitIsReadInMegabytesAndABadOneKeepsTheDefault) {
  const struct {
    const char* value;
    std::uint32_t limit_mb;  // 0: refused
  } cases[] = {
      {"300", 300}, {" 1024 ", 1024}, {"256", 256},   {"1048576", 1048576}, {"0512", 512}, {"", 0},
      {"255", 0},   {"0", 0},         {"1048577", 0}, {"4294967596", 0},    {"-300", 0},   {"+300", 0},
      {"300MB", 0}, {"300 MB", 0},    {"3e2", 0},     {"0x200", 0},         {"300.5", 0},  {"many", 0},
  };
  const std::uint32_t default_mb = WebProcessMemoryLimitFor(MachineMemory());
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.value + "\"");
    errors.str("");
    const Settings settings = Load(std::string("[Engine]\n# pages:\nWebProcessMemoryLimitMB=") + c.value + "\n");
    if (c.limit_mb != 0) {
      EXPECT_THAT(Messages(), IsEmpty());
      EXPECT_EQ(settings.web_process_memory_limit_mb, c.limit_mb);
    } else {
      EXPECT_THAT(Messages(), ::testing::ElementsAre(AllOf(About(3, "[Engine] WebProcessMemoryLimitMB"),
                                                           HasSubstr("from 256 to 1048576; the default, " +
                                                                     std::to_string(default_mb) + ", is used"))));
      EXPECT_EQ(settings.web_process_memory_limit_mb, default_mb);
    }
  }

  errors.str("");
  const Settings misspelt = Load("[Engine]\nWebProcessMemoryLimit=300\n");
  EXPECT_THAT(Messages(), ::testing::ElementsAre(About(2, "Unknown key [Engine] WebProcessMemoryLimit")));
  EXPECT_EQ(misspelt.web_process_memory_limit_mb, default_mb);
}

TEST_F(SettingsTest, ZoomIsReadInPercentAndABadOneKeepsTheDefault) {
  EXPECT_EQ(Load("").zoom_percent, 100u);
  const struct {
    const char* value;
    std::uint32_t percent;  // 0: refused
  } cases[] = {
      {"150", 150}, {" 125 ", 125}, {"30", 30},  {"300", 300}, {"", 0},    {"29", 0},
      {"301", 0},   {"0", 0},       {"-150", 0}, {"150%", 0},  {"1.5", 0}, {"large", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.value + "\"");
    errors.str("");
    const Settings settings = Load(std::string("[View]\n# screen:\nZoom=") + c.value + "\n");
    if (c.percent != 0) {
      EXPECT_THAT(Messages(), IsEmpty());
      EXPECT_EQ(settings.zoom_percent, c.percent);
    } else {
      EXPECT_THAT(Messages(), ::testing::ElementsAre(AllOf(About(3, "[View] Zoom"),
                                                           HasSubstr("from 30 to 300; the default, 100, is used"))));
      EXPECT_EQ(settings.zoom_percent, 100u);
    }
  }
}

TEST_F(SettingsTest, EngineSettingsAreReadAndABadValueKeepsTheDefault) {
  const Settings defaults = Load("");
  EXPECT_TRUE(defaults.engine.spell_checking);
  EXPECT_EQ(defaults.engine.hardware_acceleration, HardwareAcceleration::kNever);
  EXPECT_TRUE(defaults.engine.content_blocker_rules.empty());

  const struct {
    const char* text;
    bool spell_checking;
    HardwareAcceleration acceleration;
    const char* problem;  // about line 2, or nullptr
  } cases[] = {
      {"[Engine]\nSpellChecking=false\n", false, HardwareAcceleration::kNever, nullptr},
      {"[Engine]\nSpellChecking = true \n", true, HardwareAcceleration::kNever, nullptr},
      {"[Engine]\nSpellChecking=off\n", true, HardwareAcceleration::kNever,
       "[Engine] SpellChecking must be true or false; the default, true, is used"},
      {"[Engine]\nHardwareAcceleration=always\n", true, HardwareAcceleration::kAlways, nullptr},
      {"[Engine]\nHardwareAcceleration=on-demand\n", true, HardwareAcceleration::kOnDemand, nullptr},
      {"[Engine]\nHardwareAcceleration=never\n", true, HardwareAcceleration::kNever, nullptr},
      {"[Engine]\nHardwareAcceleration=Always\n", true, HardwareAcceleration::kNever,
       "[Engine] HardwareAcceleration must be never, on-demand or always; the default, never, is used"},
      {"[Engine]\nHardwareAcceleration=\n", true, HardwareAcceleration::kNever,
       "[Engine] HardwareAcceleration must be never"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    errors.str("");
    const Settings settings = Load(c.text);
    EXPECT_EQ(settings.engine.spell_checking, c.spell_checking);
    EXPECT_EQ(settings.engine.hardware_acceleration, c.acceleration);
    if (c.problem)
      EXPECT_THAT(Messages(), ::testing::ElementsAre(About(2, c.problem)));
    else
      EXPECT_THAT(Messages(), IsEmpty());
  }
}

TEST_F(SettingsTest, ContentBlockerRulesAreFoundFromTheHomeTheRootOrTheSettingsFolder) {
  const struct {
    const char* value;
    std::filesystem::path rules;
  } cases[] = {
      {"/etc/veloxa/rules.json", "/etc/veloxa/rules.json"},
      {"~/lists/rules.json", std::filesystem::path(Glib::get_home_dir()) / "lists/rules.json"},
      {"rules.json", dir.path() / "rules.json"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    errors.str("");
    const Settings settings = Load(std::string("[Privacy]\nContentBlockerRules=") + c.value + "\n");
    EXPECT_EQ(settings.engine.content_blocker_rules, c.rules);
    EXPECT_THAT(Messages(), IsEmpty());
  }
}

TEST_F(SettingsTest, MalformedLinesAreSkippedAndTheFileIsLeftAlone) {
  const std::string text =
      "YahooSearch=https://before.example/\n"
      "[SiteUrls]\n"
      "MakerSite=https://maker.example\n"
      "this line is junk\n"
      "[SiteUrls\n"
      "; a comment in another dialect\n"
      "AltavistaSearch=https://altavista.example/\n";
  const Settings settings = Load(text);
  EXPECT_THAT(Messages(),
              ::testing::ElementsAre(About(1, "YahooSearch"), About(4, "line"), About(5, "line"), About(6, "line")));
  EXPECT_EQ(settings.urls.MakerSite, "https://maker.example");
  EXPECT_EQ(settings.urls.AltavistaSearch, "https://altavista.example/");
  EXPECT_EQ(settings.urls.YahooSearch, SiteUrls::Defaults().YahooSearch);
  EXPECT_EQ(ReadBytes(file), text);
}

TEST_F(SettingsTest, ANulByteInALineIsReportedAndTheLineIgnored) {
  using namespace std::string_literals;
  const Settings settings = Load(
      "[SiteUrls]\n"
      "YahooSearch=http://search.example/\0http://elsewhere/\n"s
      "AltavistaSearch=http://alta.example/\n");
  EXPECT_EQ(settings.urls.YahooSearch, SiteUrls::Defaults().YahooSearch);
  EXPECT_EQ(settings.urls.AltavistaSearch, "http://alta.example/");
  EXPECT_THAT(Messages(), ::testing::ElementsAre(About(2, "NUL")));
}

TEST_F(SettingsTest, FileThatCannotBeReadGivesTheDefaultsAndOneMessage) {
  // KeyFile refuses an encoding other than UTF-8 in the first group, a
  // problem no single bad line explains.
  Load("[SiteUrls]\nEncoding=latin1\nMakerSite=https://maker.example\n");
  std::filesystem::path folder = dir.path() / "folder.ini";
  std::filesystem::create_directory(folder);
  const Settings from_folder = LoadSettings(folder, errors);
  EXPECT_THAT(Messages(), ::testing::ElementsAre(::testing::AllOf(HasSubstr(file.string()), HasSubstr("default")),
                                                 ::testing::AllOf(HasSubstr(folder.string()), HasSubstr("default"))));
  EXPECT_EQ(from_folder.urls.MakerSite, SiteUrls::Defaults().MakerSite);
  // What it cannot read may be a stored hash.
  EXPECT_FALSE(from_folder.sign_in.Verify(kDefaultPassword));
  EXPECT_THAT(from_folder.sign_in.problem(), HasSubstr(folder.string()));
}

// A message is worded as the program's message boxes are: after the
// program's name and the place in the file, sentences that begin with a
// capital and end with a full stop.
::testing::AssertionResult WordedAsSentences(const std::string& message) {
  std::string_view text = message;
  if (text.substr(0, 8) == "veloxa: ") text.remove_prefix(8);
  // The file and line: "/path: " or "/path:12: ".
  if (!text.empty() && text[0] == '/') {
    std::size_t end = text.find(':');
    std::size_t digits = end + 1;
    while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) ++digits;
    if (end != std::string_view::npos && digits > end + 1 && digits < text.size() && text[digits] == ':') end = digits;
    if (end != std::string_view::npos && text.substr(end, 2) == ": ") text.remove_prefix(end + 2);
  }
  if (!text.empty() && text[0] == '[') {
    const std::size_t close = text.find("] ");
    if (close != std::string_view::npos) text.remove_prefix(close + 2);
  }
  const bool sentences = !text.empty() && std::isupper(static_cast<unsigned char>(text[0])) && text.back() == '.' &&
                         text.find('\n') == std::string_view::npos;
  bool broken_stop = false;
  for (std::size_t at = 0; at + 1 < text.size(); ++at) {
    if (text[at] == '.' && (text[at + 1] == ';' || text[at + 1] == ',' || text[at + 1] == '.')) broken_stop = true;
    if (text[at] == ';' || text[at] == ',') {
      const std::size_t next = text.find_first_not_of(' ', at + 1);
      if (next != std::string_view::npos && text[next] == '.') broken_stop = true;
    }
  }
  if (sentences && !broken_stop) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "not worded as sentences: " << message;
}

TEST_F(SettingsTest, EveryMessageAboutTheFileIsWordedAsSentences) {
  using namespace std::string_literals;
  const std::string too_costly = "[SignIn]\nSignInPasswordHash=$argon2id$v=19$m=65536,t=9,p=1$c2FsdA$aGFzaA\n";
  const std::string texts[] = {
      "[Nowhere]\nKey=1\n",
      "[SiteUrls]\nNoSuchSite=http://a.example/\n",
      "[SiteUrls]\nMakerSite=ftp://maker.example\nYahooSearch=\n",
      "[SiteUrls]\nMakerSite=http://a\\qb/\n",
      "[Engine]\nWebProcessMemoryLimitMB=1\nSpellChecking=maybe\nHardwareAcceleration=sometimes\n",
      "[View]\nZoom=5\n",
      "Key=1\n[SiteUrls]\nthis line is junk\n[Bad]]\nMakerSite=http://a.example/\0b\n"s,
      "[SignIn]\nSignInPasswordHash=junk\n",
      too_costly,
      "[SignIn]\nOther=1\n",
      "[SiteUrls]\nEncoding=latin1\n",
      "[SiteUrls]\nEncoding=latin1\n[SignIn]\nSignInPasswordHash=junk\n",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(testing::PrintToString(text));
    errors.str("");
    const Settings settings = Load(text);
    ASSERT_THAT(Messages(), Not(IsEmpty()));
    for (const std::string& message : Messages()) {
      EXPECT_TRUE(WordedAsSentences(message));
    }
    // What the Sign In box says when it refuses every password.
    if (!settings.sign_in.problem().empty()) {
      EXPECT_TRUE(WordedAsSentences(settings.sign_in.problem()));
    }
  }

  errors.str("");
  const std::filesystem::path folder = dir.path() / "folder.ini";
  std::filesystem::create_directory(folder);
  const Settings from_folder = LoadSettings(folder, errors);
  ASSERT_THAT(Messages(), SizeIs(1));
  EXPECT_TRUE(WordedAsSentences(Messages()[0]));
  EXPECT_TRUE(WordedAsSentences(from_folder.sign_in.problem()));
}

TEST_F(SettingsTest, EveryRefusalOfTheCommandLineIsWordedAsSentences) {
  const std::filesystem::path folder = dir.path() / "folder.ini";
  std::filesystem::create_directory(folder);
  const struct {
    std::string input;
    std::string file_text;  // nothing: no file
    std::filesystem::path to;
  } cases[] = {
      {"", "", file},
      {"\n", "", file},
      {std::string(5000, 'a') + "\n", "", file},
      {"gold\toranges\n", "", file},
      {"gold oranges\n", "[SiteUrls]\nthis line is junk\n", file},
      {"gold oranges\n", "", folder},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.input.substr(0, 20)) + " " + c.to.string());
    if (!c.file_text.empty()) dir.Write("veloxa.ini", c.file_text);
    std::istringstream in(c.input);
    std::ostringstream out, err;
    EXPECT_EQ(RunSetSignInPassword(in, out, err, c.to, -1), 1);
    std::string message = err.str();
    ASSERT_TRUE(message.ends_with('\n')) << message;
    message.pop_back();
    EXPECT_TRUE(WordedAsSentences(message));
    std::filesystem::remove(file);
  }
}

TEST_F(SettingsTest, StoredPasswordIsTheOneThatVerifies) {
  const auto nested = dir.path() / "config" / "veloxa" / "veloxa.ini";
  ASSERT_TRUE(StoreSignInPassword(nested, "first words"));
  ASSERT_TRUE(StoreSignInPassword(nested, "second word"));
  const Settings settings = LoadSettings(nested, errors);
  EXPECT_THAT(Messages(), IsEmpty());
  EXPECT_TRUE(settings.sign_in.Verify("second word"));
  EXPECT_FALSE(settings.sign_in.Verify("first words"));
  EXPECT_FALSE(settings.sign_in.Verify(kDefaultPassword));
  EXPECT_THAT(ReadBytes(nested), Not(HasSubstr("second word")));
}

TEST_F(SettingsTest, StoringKeepsTheRestOfTheFile) {
  dir.Write("veloxa.ini",
            "# my addresses\n[SiteUrls]\nMakerSite=https://maker.example\n"
            "[SignIn]\n# changed by hand\nSignInPasswordHash=old\n");
  ASSERT_TRUE(StoreSignInPassword(file, "gold oranges"));
  const std::string text = ReadBytes(file);
  EXPECT_THAT(text, HasSubstr("# my addresses"));
  EXPECT_THAT(text, HasSubstr("# changed by hand"));
  const Settings settings = LoadSettings(file, errors);
  EXPECT_THAT(Messages(), IsEmpty());
  EXPECT_EQ(settings.urls.MakerSite, "https://maker.example");
  EXPECT_TRUE(settings.sign_in.Verify("gold oranges"));
}

// The file holds the password's hash: once a password is stored it is
// readable by the user alone, whatever mode it had before.
TEST_F(SettingsTest, CommandLineLeavesTheFileToTheUserAlone) {
  for (const auto mode : {0644, 0666, 0640, 0600}) {
    SCOPED_TRACE(mode);
    dir.Write("veloxa.ini", "[SiteUrls]\nMakerSite=https://maker.example\n");
    std::filesystem::permissions(file, std::filesystem::perms(mode));
    std::istringstream in("gold oranges\n");
    std::ostringstream out, err;
    EXPECT_EQ(RunSetSignInPassword(in, out, err, file, -1), 0);
    EXPECT_EQ(std::filesystem::status(file).permissions(), std::filesystem::perms(0600));
    const Settings settings = LoadSettings(file, errors);
    EXPECT_TRUE(settings.sign_in.Verify("gold oranges"));
    EXPECT_EQ(settings.urls.MakerSite, "https://maker.example");
  }
  EXPECT_THAT(Messages(), IsEmpty());
}

TEST_F(SettingsTest, StoringRefusesAnEmptyPasswordAndAFileItCannotKeep) {
  dir.Write("veloxa.ini", "[SiteUrls]\nMakerSite=https://maker.example\n");
  const Status empty = StoreSignInPassword(file, "");
  EXPECT_FALSE(empty);
  EXPECT_THAT(empty.error(), HasSubstr(file.string()));

  const std::string malformed = "[SiteUrls]\nthis line is junk\n";
  dir.Write("veloxa.ini", malformed);
  const Status refused = StoreSignInPassword(file, "gold oranges");
  EXPECT_FALSE(refused);
  EXPECT_THAT(refused.error(), HasSubstr(file.string()));
  EXPECT_EQ(ReadBytes(file), malformed);
}

TEST_F(SettingsTest, CommandLineStoresTheLineItReads) {
  const struct {
    const char* input;
    const char* password;
  } cases[] = {
      {"gold oranges\n", "gold oranges"},
      {"gold oranges\r\n", "gold oranges"},
      {" gold oranges ", " gold oranges "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    std::istringstream in(c.input);
    std::ostringstream out, err;
    EXPECT_EQ(RunSetSignInPassword(in, out, err, file, -1), 0);
    EXPECT_THAT(err.str(), IsEmpty());
    EXPECT_THAT(out.str(), HasSubstr(file.string()));
    EXPECT_TRUE(LoadSettings(file, errors).sign_in.Verify(c.password));
  }
  EXPECT_THAT(Messages(), IsEmpty());
}

TEST_F(SettingsTest, CommandLineWithoutAPasswordChangesNothing) {
  for (const char* input : {"", "\n", "\r\n"}) {
    SCOPED_TRACE(input);
    std::istringstream in(input);
    std::ostringstream out, err;
    EXPECT_EQ(RunSetSignInPassword(in, out, err, file, -1), 1);
    EXPECT_THAT(err.str(), Not(IsEmpty()));
    EXPECT_FALSE(std::filesystem::exists(file));
  }
}

// The Sign In box cannot take these, so a password holding one could never
// be given.
TEST_F(SettingsTest, CommandLineRefusesAPasswordTheSignInBoxCannotTake) {
  const std::string kept = "[SiteUrls]\nMakerSite=https://maker.example\n";
  dir.Write("veloxa.ini", kept);
  for (const std::string& input :
       {std::string("gold\0oranges\n", 13), std::string("gold\toranges\n"), std::string("gold\roranges\n"),
        std::string("gold oranges\x1b[A\n"), std::string("gold oranges\x7f\n")}) {
    SCOPED_TRACE(testing::PrintToString(input));
    std::istringstream in(input);
    std::ostringstream out, err;
    EXPECT_EQ(RunSetSignInPassword(in, out, err, file, -1), 1);
    EXPECT_THAT(err.str(), HasSubstr("control character"));
    EXPECT_THAT(err.str(), HasSubstr("nothing was changed"));
    EXPECT_EQ(ReadBytes(file), kept);
  }
}

// Records whether the terminal echoed at the moment the password was read.
class EchoProbe : public std::streambuf {
 public:
  EchoProbe(int terminal, std::string text) : terminal_(terminal), text_(std::move(text)) {}
  bool echo_while_reading = true;

 protected:
  int_type underflow() override {
    if (gptr() != nullptr) return traits_type::eof();
    termios state{};
    ::tcgetattr(terminal_, &state);
    echo_while_reading = (state.c_lflag & ECHO) != 0;
    setg(text_.data(), text_.data(), text_.data() + text_.size());
    return traits_type::to_int_type(text_.front());
  }

 private:
  int terminal_;
  std::string text_;
};

TEST_F(SettingsTest, CommandLineHidesThePasswordOnATerminal) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  const int terminal = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);

  EchoProbe probe(terminal, "gold oranges\n");
  std::istream in(&probe);
  std::ostringstream out, err;
  EXPECT_EQ(RunSetSignInPassword(in, out, err, file, terminal), 0);
  EXPECT_FALSE(probe.echo_while_reading);
  termios after{};
  ASSERT_EQ(::tcgetattr(terminal, &after), 0);
  EXPECT_NE(after.c_lflag & ECHO, 0u);
  EXPECT_THAT(out.str(), HasSubstr("password"));
  EXPECT_TRUE(LoadSettings(file, errors).sign_in.Verify("gold oranges"));
  ::close(terminal);
  ::close(master);
}

}  // namespace
}  // namespace veloxa
