#include "core/key_string.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <ostream>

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
INSTANTIATE_TEST_SUITE_P(
    ProgramScripts, KeyStringParses,
    testing::Values(Case{"^p", {kCtrlDown, A::Char('p'), kCtrlUp}},
                    Case{"{ENTER}", {kEnter}},
                    Case{"X", {A::Char('X')}},
                    Case{"^(i)", {kCtrlDown, A::Char('i'), kCtrlUp}},
                    Case{"$IM_OFF", Chars(U"$IM_OFF")},
                    Case{"$IM_ON", Chars(U"$IM_ON")},
                    Case{"{TAB}", {kTab}},
                    Case{"In process...", Chars(U"In process...")},
                    Case{"^({ENTER})", {kCtrlDown, kEnter, kCtrlUp}},
                    Case{"^({F4})", {kCtrlDown, A::Key(XK_F4), kCtrlUp}},
                    Case{"^(m)", {kCtrlDown, A::Char('m'), kCtrlUp}},
                    Case{"{TAB 2}", {kTab, kTab}},
                    Case{"{F4}", {A::Key(XK_F4)}},
                    Case{"", {}}));

INSTANTIATE_TEST_SUITE_P(
    Notation, KeyStringParses,
    testing::Values(
        Case{"~", {kEnter}},
        Case{"a~b", {A::Char('a'), kEnter, A::Char('b')}},
        Case{"{enter}{Tab}", {kEnter, kTab}},
        Case{"{BS}{BACKSPACE}{BKSP}", {A::Key(XK_BackSpace), A::Key(XK_BackSpace), A::Key(XK_BackSpace)}},
        Case{"{DEL}{DELETE}{INS}{INSERT}",
             {A::Key(XK_Delete), A::Key(XK_Delete), A::Key(XK_Insert), A::Key(XK_Insert)}},
        Case{"{ESC}{HOME}{END}{PGUP}{PGDN}",
             {A::Key(XK_Escape), A::Key(XK_Home), A::Key(XK_End), A::Key(XK_Page_Up),
              A::Key(XK_Page_Down)}},
        Case{"{UP}{DOWN}{LEFT}{RIGHT}",
             {A::Key(XK_Up), A::Key(XK_Down), A::Key(XK_Left), A::Key(XK_Right)}},
        Case{"{F1}{F12}{F16}", {A::Key(XK_F1), A::Key(XK_F12), A::Key(XK_F16)}},
        Case{"{BREAK}{CAPSLOCK}{NUMLOCK}{SCROLLLOCK}{PRTSC}{HELP}",
             {A::Key(XK_Break), A::Key(XK_Caps_Lock), A::Key(XK_Num_Lock), A::Key(XK_Scroll_Lock),
              A::Key(XK_Print), A::Key(XK_Help)}},
        Case{"{ADD}{SUBTRACT}{MULTIPLY}{DIVIDE}",
             {A::Key(XK_KP_Add), A::Key(XK_KP_Subtract), A::Key(XK_KP_Multiply), A::Key(XK_KP_Divide)}},
        // Counts.
        Case{"{ENTER 3}", {kEnter, kEnter, kEnter}},
        Case{"{x 4}", Chars(U"xxxx")},
        Case{"{TAB 0}", {}},
        Case{"{  2}", Chars(U"  ")},
        Case{"+{TAB 2}", {kShiftDown, kTab, kTab, kShiftUp}},
        // Modifiers apply to the next key only, or to a whole group.
        Case{"^pq", {kCtrlDown, A::Char('p'), kCtrlUp, A::Char('q')}},
        Case{"+(ab)c", {kShiftDown, A::Char('a'), A::Char('b'), kShiftUp, A::Char('c')}},
        Case{"%{F4}", {kAltDown, A::Key(XK_F4), kAltUp}},
        Case{"^+a", {kCtrlDown, kShiftDown, A::Char('a'), kShiftUp, kCtrlUp}},
        Case{"+^%~", {kShiftDown, kCtrlDown, kAltDown, kEnter, kAltUp, kCtrlUp, kShiftUp}},
        Case{"^(a+(bc)d)",
             {kCtrlDown, A::Char('a'), kShiftDown, A::Char('b'), A::Char('c'), kShiftUp, A::Char('d'),
              kCtrlUp}},
        Case{"^(x^y)", {kCtrlDown, A::Char('x'), A::Char('y'), kCtrlUp}},
        Case{"^^a", {kCtrlDown, A::Char('a'), kCtrlUp}},
        Case{"(ab)", Chars(U"ab")},
        Case{"^()", {kCtrlDown, kCtrlUp}},
        // The specials as themselves.
        Case{"{+}{^}{%}{~}{(}{)}{{}{}}{[}{]}", Chars(U"+^%~(){}[]")},
        Case{"^{+}", {kCtrlDown, A::Char('+'), kCtrlUp}},
        Case{"{} 2}", Chars(U"}}")},
        // Line breaks and tabs inside a text.
        Case{"a\r\nb\rc\nd\r\n\r\ne",
             {A::Char('a'), kEnter, A::Char('b'), kEnter, A::Char('c'), kEnter, A::Char('d'), kEnter,
              kEnter, A::Char('e')}},
        Case{"a\tb", {A::Char('a'), kTab, A::Char('b')}},
        Case{"\n\r", {kEnter, kEnter}},
        // Any character, in and out of braces.
        Case{"Grüße € Ü 漢", Chars(U"Grüße € Ü 漢")},
        Case{"{é}{€ 2}", Chars(U"é€€")},
        Case{"{ }", Chars(U" ")}));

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
    testing::Values(
        ErrorCase{"{TAB", 5, "\"}\"", ""},
        ErrorCase{"^(", 3, "\")\"", ""},
        ErrorCase{"{NOSUCHKEY}", 2, "a key name", "\"NOSUCHKEY\""},
        ErrorCase{"{TAB x}", 6, "a count", "\"x\""},
        ErrorCase{"{TAB }", 6, "a count", "\"}\""},
        ErrorCase{"{TAB 2", 7, "\"}\"", ""},
        ErrorCase{"{TAB 2x}", 7, "\"}\"", "\"x\""},
        ErrorCase{"{TAB 10001}", 6, "a count of at most 10000", "\"1\""},
        ErrorCase{"ab)", 3, "a key", "\")\" with no \"(\" before it (type it as {)})"},
        ErrorCase{"(a))", 4, "a key", "\")\" with no \"(\" before it (type it as {)})"},
        ErrorCase{"{", 2, "a key name", ""},
        ErrorCase{"{}", 2, "a key name", "\"}\""},
        ErrorCase{"a{F17}", 3, "a key name", "\"F17\""},
        ErrorCase{"{F0}", 2, "a key name", "\"F0\""},
        ErrorCase{"^", 2, "a key after \"^\"", ""},
        ErrorCase{"x+", 3, "a key after \"+\"", ""},
        ErrorCase{"^(%)", 4, "a key after \"%\"", "\")\""},
        ErrorCase{"((a)", 5, "\")\"", ""},
        ErrorCase{"}", 1, "a key", "\"}\" (type it as {}})"},
        ErrorCase{"a[b", 2, "a key", "\"[\" (type it as {[})"},
        ErrorCase{"]", 1, "a key", "\"]\" (type it as {]})"},
        ErrorCase{"a\x07", 2, "a character that can be typed", "control character U+0007"},
        ErrorCase{"{\x1b}", 2, "a character that can be typed", "control character U+001B"},
        ErrorCase{"é\xff", 2, "a character that can be typed", "a byte that is not UTF-8"},
        ErrorCase{"\xc3(", 1, "a character that can be typed", "a byte that is not UTF-8"},
        ErrorCase{"\xed\xa0\x80", 1, "a character that can be typed", "a byte that is not UTF-8"}));

TEST(KeyStringError, MessageNamesPositionExpectationAndFinding) {
  EXPECT_EQ(ParseKeyString("{TAB x}").error->Message(),
            "Key string: expected a count at character 6, found \"x\".");
  EXPECT_EQ(ParseKeyString("{TAB").error->Message(),
            "Key string: expected \"}\" at character 5, at the end.");
}

TEST(EscapeKeyString, TypesEveryCharacterLiterally) {
  const char* text = "1+1=2 ^_^ 50% ~/(a) {b} [c] é€Ü\r\nnext\tcol";
  ParsedKeyString parsed = ParseKeyString(EscapeKeyString(text));
  ASSERT_FALSE(parsed.error) << parsed.error->Message();
  std::vector<A> expected = Chars(U"1+1=2 ^_^ 50% ~/(a) {b} [c] é€Ü");
  expected.push_back(kEnter);
  for (A a : Chars(U"next")) expected.push_back(a);
  expected.push_back(kTab);
  for (A a : Chars(U"col")) expected.push_back(a);
  EXPECT_EQ(parsed.actions, expected);
}

}  // namespace
}  // namespace veloxa
