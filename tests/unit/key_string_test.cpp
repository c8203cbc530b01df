// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/key_string.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <X11/keysym.h>

#include <cstdio>
#include <ostream>
#include <string>

namespace veloxa {

void PrintTo(const KeyAction& a, std::ostream* os) {
  static constexpr const char* kKinds[] = {"Char", "Key", "Down", "Up"};
  *os << kKinds[static_cast<int>(a.kind)] << "(0x" << std::hex << a.code << std::dec << ")";
}

namespace {

using A = KeyAction;
const A kCtrlDown = A::Down(Modifier::kControl);
const A kCtrlUp = A::Up(Modifier::kControl);
const A kShiftDown = A::Down(Modifier::kShift);
const A kShiftUp = A::Up(Modifier::kShift);
const A kAltDown = A::Down(Modifier::kAlt);
const A kAltUp = A::Up(Modifier::kAlt);
const A kEnter = A::Key(XK_Return);
const A kTab = A::Key(XK_Tab);

std::vector<A> Chars(std::u32string_view s) {
  std::vector<A> out;
  for (char32_t c : s) out.push_back(A::Char(c));
  return out;
}

struct Case {
  const char* keys;
  std::vector<A> actions;
};

class KeyStringParses : public testing::TestWithParam<Case> {};

TEST_P(KeyStringParses, IntoKeyActions) {
  ParsedKeyString parsed = ParseKeyString(GetParam().keys);
  ASSERT_FALSE(parsed.error) << parsed.error->Message();
  EXPECT_EQ(parsed.actions, GetParam().actions);
}

// The key strings the program sends: the Print command, the IM switch script
// and the mail script.
INSTANTIATE_TEST_SUITE_P(ProgramScripts, KeyStringParses,
                         testing::Values(Case{"^p", {kCtrlDown, A::Char('p'), kCtrlUp}}, Case{"{ENTER}", {kEnter}},
                                         Case{"X", {A::Char('X')}}, Case{"^(i)", {kCtrlDown, A::Char('i'), kCtrlUp}},
                                         Case{"$IM_OFF", Chars(U"$IM_OFF")}, Case{"$IM_ON", Chars(U"$IM_ON")},
                                         Case{"{TAB}", {kTab}}, Case{"In process...", Chars(U"In process...")},
                                         Case{"^({ENTER})", {kCtrlDown, kEnter, kCtrlUp}},
                                         Case{"^({F4})", {kCtrlDown, A::Key(XK_F4), kCtrlUp}},
                                         Case{"^(m)", {kCtrlDown, A::Char('m'), kCtrlUp}},
                                         Case{"{TAB 2}", {kTab, kTab}}, Case{"{F4}", {A::Key(XK_F4)}}, Case{"", {}}));

INSTANTIATE_TEST_SUITE_P(
    Notation, KeyStringParses,
    testing::Values(
        Case{"~", {kEnter}}, Case{"a~b", {A::Char('a'), kEnter, A::Char('b')}}, Case{"{enter}{Tab}", {kEnter, kTab}},
        Case{"{BS}{BACKSPACE}{BKSP}", {A::Key(XK_BackSpace), A::Key(XK_BackSpace), A::Key(XK_BackSpace)}},
        Case{"{DEL}{DELETE}{INS}{INSERT}",
             {A::Key(XK_Delete), A::Key(XK_Delete), A::Key(XK_Insert), A::Key(XK_Insert)}},
        Case{"{ESC}{HOME}{END}{PGUP}{PGDN}",
             {A::Key(XK_Escape), A::Key(XK_Home), A::Key(XK_End), A::Key(XK_Page_Up), A::Key(XK_Page_Down)}},
        Case{"{UP}{DOWN}{LEFT}{RIGHT}", {A::Key(XK_Up), A::Key(XK_Down), A::Key(XK_Left), A::Key(XK_Right)}},
        Case{"{F1}{F12}{F16}", {A::Key(XK_F1), A::Key(XK_F12), A::Key(XK_F16)}},
        Case{"{BREAK}{CAPSLOCK}{NUMLOCK}{SCROLLLOCK}{PRTSC}{HELP}",
             {A::Key(XK_Break), A::Key(XK_Caps_Lock), A::Key(XK_Num_Lock), A::Key(XK_Scroll_Lock), A::Key(XK_Print),
              A::Key(XK_Help)}},
        Case{"{ADD}{SUBTRACT}{MULTIPLY}{DIVIDE}",
             {A::Key(XK_KP_Add), A::Key(XK_KP_Subtract), A::Key(XK_KP_Multiply), A::Key(XK_KP_Divide)}},
        // Counts.
        Case{"{ENTER 3}", {kEnter, kEnter, kEnter}}, Case{"{x 4}", Chars(U"xxxx")}, Case{"{TAB 0}", {}},
        Case{"{  2}", Chars(U"  ")}, Case{"+{TAB 2}", {kShiftDown, kTab, kTab, kShiftUp}},
        // Modifiers apply to the next key only, or to a whole group.
        Case{"^pq", {kCtrlDown, A::Char('p'), kCtrlUp, A::Char('q')}},
        Case{"+(ab)c", {kShiftDown, A::Char('a'), A::Char('b'), kShiftUp, A::Char('c')}},
        Case{"%{F4}", {kAltDown, A::Key(XK_F4), kAltUp}},
        Case{"^+a", {kCtrlDown, kShiftDown, A::Char('a'), kShiftUp, kCtrlUp}},
        Case{"+^%~", {kShiftDown, kCtrlDown, kAltDown, kEnter, kAltUp, kCtrlUp, kShiftUp}},
        Case{"^(a+(bc)d)",
             {kCtrlDown, A::Char('a'), kShiftDown, A::Char('b'), A::Char('c'), kShiftUp, A::Char('d'), kCtrlUp}},
        Case{"^(x^y)", {kCtrlDown, A::Char('x'), A::Char('y'), kCtrlUp}},
        Case{"^^a", {kCtrlDown, A::Char('a'), kCtrlUp}}, Case{"(ab)", Chars(U"ab")}, Case{"^()", {kCtrlDown, kCtrlUp}},
        // The specials as themselves.
        Case{"{+}{^}{%}{~}{(}{)}{{}{}}{[}{]}", Chars(U"+^%~(){}[]")}, Case{"^{+}", {kCtrlDown, A::Char('+'), kCtrlUp}},
        Case{"{} 2}", Chars(U"}}")},
        // Line breaks and tabs inside a text.
        Case{"a\r\nb\rc\nd\r\n\r\ne",
             {A::Char('a'), kEnter, A::Char('b'), kEnter, A::Char('c'), kEnter, A::Char('d'), kEnter, kEnter,
              A::Char('e')}},
        Case{"a\tb", {A::Char('a'), kTab, A::Char('b')}}, Case{"\n\r", {kEnter, kEnter}},
        // Any character, in and out of braces.
        Case{"Grüße € Ü 漢", Chars(U"Grüße € Ü 漢")}, Case{"{é}{€ 2}", Chars(U"é€€")}, Case{"{ }", Chars(U" ")}));

struct ErrorCase {
  const char* keys;
  std::size_t position;
  std::string expected;
  std::string found;
};

class KeyStringRejects : public testing::TestWithParam<ErrorCase> {};

TEST_P(KeyStringRejects, NamingPositionAndExpectation) {
  ParsedKeyString parsed = ParseKeyString(GetParam().keys);
  ASSERT_TRUE(parsed.error) << "parsed into " << testing::PrintToString(parsed.actions);
  EXPECT_TRUE(parsed.actions.empty());
  EXPECT_EQ(parsed.error->position, GetParam().position);
  EXPECT_EQ(parsed.error->expected, GetParam().expected);
  EXPECT_EQ(parsed.error->found, GetParam().found);
}

INSTANTIATE_TEST_SUITE_P(
    Malformed, KeyStringRejects,
    testing::Values(ErrorCase{"{TAB", 5, "\"}\"", ""}, ErrorCase{"^(", 3, "\")\"", ""},
                    ErrorCase{"{NOSUCHKEY}", 2, "a key name", "\"NOSUCHKEY\""},
                    ErrorCase{"{TAB x}", 6, "a count", "\"x\""}, ErrorCase{"{TAB }", 6, "a count", "\"}\""},
                    ErrorCase{"{TAB 2", 7, "\"}\"", ""}, ErrorCase{"{TAB 2x}", 7, "\"}\"", "\"x\""},
                    ErrorCase{"{TAB 10001}", 6, "a count of at most 10000", "\"1\""},
                    ErrorCase{"ab)", 3, "a key", "\")\" with no \"(\" before it (type it as {)})"},
                    ErrorCase{"(a))", 4, "a key", "\")\" with no \"(\" before it (type it as {)})"},
                    ErrorCase{"{", 2, "a key name", ""}, ErrorCase{"{}", 2, "a key name", "\"}\""},
                    ErrorCase{"a{F17}", 3, "a key name", "\"F17\""}, ErrorCase{"{F0}", 2, "a key name", "\"F0\""},
                    ErrorCase{"^", 2, "a key after \"^\"", ""}, ErrorCase{"x+", 3, "a key after \"+\"", ""},
                    ErrorCase{"^(%)", 4, "a key after \"%\"", "\")\""}, ErrorCase{"((a)", 5, "\")\"", ""},
                    ErrorCase{"}", 1, "a key", "\"}\" (type it as {}})"},
                    ErrorCase{"a[b", 2, "a key", "\"[\" (type it as {[})"},
                    ErrorCase{"]", 1, "a key", "\"]\" (type it as {]})"},
                    ErrorCase{"a\x07", 2, "a character that can be typed", "control character U+0007"},
                    ErrorCase{"{\x1b}", 2, "a character that can be typed", "control character U+001B"},
                    ErrorCase{"é\xff", 2, "a character that can be typed", "a byte that is not UTF-8"},
                    ErrorCase{"\xc3(", 1, "a character that can be typed", "a byte that is not UTF-8"},
                    ErrorCase{"\xed\xa0\x80", 1, "a character that can be typed", "a byte that is not UTF-8"}));

TEST(KeyStringError, MessageNamesPositionExpectationAndFinding) {
  EXPECT_EQ(ParseKeyString("{TAB x}").error->Message(), "Key string: expected a count at character 6, found \"x\".");
  EXPECT_EQ(ParseKeyString("{TAB").error->Message(), "Key string: expected \"}\" at character 5, at the end.");
}

std::string Utf8(char32_t c) {
  char bytes[6];
  return std::string(bytes, static_cast<std::size_t>(g_unichar_to_utf8(static_cast<gunichar>(c), bytes)));
}

// What the escape accepts parses back to exactly the text's characters.
struct EscapeCase {
  std::string text;
  std::vector<A> typed;
};

class EscapeKeyStringTypes : public testing::TestWithParam<EscapeCase> {};

TEST_P(EscapeKeyStringTypes, ExactlyTheTextsCharacters) {
  const EscapedKeyString escaped = EscapeKeyString(GetParam().text);
  ASSERT_FALSE(escaped.untypable) << escaped.untypable->description;
  const ParsedKeyString parsed = ParseKeyString(escaped.keys);
  ASSERT_FALSE(parsed.error) << escaped.keys << ": " << parsed.error->Message();
  EXPECT_EQ(parsed.actions, GetParam().typed) << escaped.keys;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, EscapeKeyStringTypes,
    testing::Values(EscapeCase{"", {}}, EscapeCase{"+^%~(){}[]", Chars(U"+^%~(){}[]")},
                    EscapeCase{"1+1=2 ^_^ 50% ~/(a) {b} [c]", Chars(U"1+1=2 ^_^ 50% ~/(a) {b} [c]")},
                    // Texts that read as key strings.
                    EscapeCase{"{ENTER}{TAB 2}^(m)%{F4}~", Chars(U"{ENTER}{TAB 2}^(m)%{F4}~")},
                    EscapeCase{"{} 2}{x 3}{{}}{ }", Chars(U"{} 2}{x 3}{{}}{ }")},
                    EscapeCase{"}}]])){{((", Chars(U"}}]])){{((")}, EscapeCase{"^", Chars(U"^")},
                    EscapeCase{"x+", Chars(U"x+")}, EscapeCase{"%(", Chars(U"%(")},
                    // Line breaks are one Enter each, CR LF included; a tab is Tab.
                    EscapeCase{"a\tb\r\nc\rd\ne",
                               {A::Char('a'), kTab, A::Char('b'), kEnter, A::Char('c'), kEnter, A::Char('d'), kEnter,
                                A::Char('e')}},
                    EscapeCase{"\n\r\r\n\t{\t}", {kEnter, kEnter, kEnter, kTab, A::Char('{'), kTab, A::Char('}')}},
                    // Beyond the basic plane, in and out of braces, and the characters
                    // beside the controls.
                    EscapeCase{"\U0001F600 \U0001D11E {\U0001F600} \U0010FFFF",
                               Chars(U"\U0001F600 \U0001D11E {\U0001F600} \U0010FFFF")},
                    EscapeCase{" ~\u00A0\u00FF\uFEFF\uFFFD", Chars(U" ~\u00A0\u00FF\uFEFF\uFFFD")},
                    EscapeCase{"Grüße € Ü 漢", Chars(U"Grüße € Ü 漢")}));

// Every code point between two other characters: a control character other
// than tab, CR and LF is refused and named; any other is typed as itself.
TEST(EscapeKeyString, EveryCodePointIsTypedOrRefusedByName) {
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;  // UTF-8 has no sequence for these
    const EscapedKeyString escaped = EscapeKeyString("é" + Utf8(c) + "+");
    const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
    if (control && c != '\t' && c != '\r' && c != '\n') {
      char name[40];
      std::snprintf(name, sizeof name, "U+%04X, a control character", static_cast<unsigned>(c));
      ASSERT_TRUE(escaped.untypable) << name;
      EXPECT_EQ(escaped.keys, "") << name;
      EXPECT_EQ(escaped.untypable->position, 2u) << name;
      EXPECT_EQ(escaped.untypable->description, name);
      continue;
    }
    ASSERT_FALSE(escaped.untypable) << std::hex << static_cast<unsigned>(c) << ": " << escaped.untypable->description;
    const ParsedKeyString parsed = ParseKeyString(escaped.keys);
    ASSERT_FALSE(parsed.error) << std::hex << static_cast<unsigned>(c) << ": " << parsed.error->Message();
    const A typed = c == '\t' ? kTab : c == '\r' || c == '\n' ? kEnter : A::Char(c);
    ASSERT_EQ(parsed.actions, (std::vector<A>{A::Char(U'é'), typed, A::Char('+')}))
        << std::hex << static_cast<unsigned>(c);
  }
}

// A text that cannot be typed gives no keys and names its first character
// that cannot, counting characters, not bytes.
struct UntypableCase {
  std::string text;
  std::size_t position;
  std::string description;
};

class EscapeKeyStringRefuses : public testing::TestWithParam<UntypableCase> {};

TEST_P(EscapeKeyStringRefuses, NamingTheFirstCharacterThatCannotBeTyped) {
  const EscapedKeyString escaped = EscapeKeyString(GetParam().text);
  ASSERT_TRUE(escaped.untypable) << "escaped into " << escaped.keys;
  EXPECT_EQ(escaped.keys, "");
  EXPECT_EQ(escaped.untypable->position, GetParam().position);
  EXPECT_EQ(escaped.untypable->description, GetParam().description);
}

INSTANTIATE_TEST_SUITE_P(
    NotUtf8, EscapeKeyStringRefuses,
    testing::Values(UntypableCase{"\xff", 1, "the byte 0xFF, which is not UTF-8"},
                    UntypableCase{"é\x80", 2, "the byte 0x80, which is not UTF-8"},   // a lone continuation
                    UntypableCase{"ab\xc3", 3, "the byte 0xC3, which is not UTF-8"},  // cut short at the end
                    UntypableCase{"\xc3(", 1, "the byte 0xC3, which is not UTF-8"},   // cut short by "("
                    UntypableCase{"\xe2\x82", 1, "the byte 0xE2, which is not UTF-8"},
                    UntypableCase{"\xc0\xaf", 1, "the byte 0xC0, which is not UTF-8"},  // "/" overlong
                    UntypableCase{"\xe0\x80\xaf", 1, "the byte 0xE0, which is not UTF-8"},
                    UntypableCase{"\xf0\x80\x80\xaf", 1, "the byte 0xF0, which is not UTF-8"},
                    UntypableCase{"\xed\xa0\x80", 1, "the byte 0xED, which is not UTF-8"},      // a surrogate
                    UntypableCase{"\xf4\x90\x80\x80", 1, "the byte 0xF4, which is not UTF-8"},  // above U+10FFFF
                    UntypableCase{"\xf8\x88\x80\x80\x80", 1, "the byte 0xF8, which is not UTF-8"},
                    UntypableCase{"\xfe\xff", 1, "the byte 0xFE, which is not UTF-8"}));

INSTANTIATE_TEST_SUITE_P(FirstOfSeveral, EscapeKeyStringRefuses,
                         testing::Values(UntypableCase{"\U0001F600{\x13}", 3, "U+0013, a control character"},
                                         UntypableCase{"a\x01\xff", 2, "U+0001, a control character"},
                                         UntypableCase{"a\xff\x01", 2, "the byte 0xFF, which is not UTF-8"},
                                         UntypableCase{std::string("ok\0", 3), 3, "U+0000, a control character"},
                                         UntypableCase{"line\r\nnext\x1b[0m", 11, "U+001B, a control character"}));

}  // namespace
}  // namespace veloxa
