// SPDX-License-Identifier: GPL-3.0-or-later
// The notepad: opening, saving and printing through the dialogs, the font
// boxes, and what Exit and the close box keep.
// The includes keep their order: gtkmm before Xlib, whose macros break it.
// clang-format off
#include "form1_fixture.h"

#include <gtkmm/clipboard.h>
#include <gtkmm/entry.h>
#include <sys/stat.h>

#include <algorithm>

#include "support/german_numbers.h"
#include "support/layout_check.h"
#include "support/user_input.h"
// clang-format on

namespace veloxa {
namespace {

namespace fs = std::filesystem;
using test_support::FocusedControl;
using test_support::PressKey;
using namespace std::string_literals;

constexpr const char* kFilter = "Text Documents (*.txt)|*.txt|All Files (*.*)|*.*|";

// Where a long text first differs from the one expected, with a little of
// each from there; empty when they are the same. (The test framework's own
// diff of texts this long takes more memory than the machine has.)
std::string FirstDifference(const std::string& got, const std::string& expected) {
  if (got == expected) return "";
  const auto at = static_cast<std::size_t>(
      std::mismatch(got.begin(), got.begin() + static_cast<long>(std::min(got.size(), expected.size())),
                    expected.begin())
          .first -
      got.begin());
  return "at byte " + std::to_string(at) + " of " + std::to_string(got.size()) + " (expected " +
         std::to_string(expected.size()) + "): \"" + got.substr(at, 20) + "\" where \"" + expected.substr(at, 20) +
         "\" was expected";
}

// Ctrl+V with `text` on the clipboard, once the box has taken it.
void Paste(form14& notepad, const std::string& text) {
  Gtk::Clipboard::get()->set_text(text);
  const int before = notepad.Text1.view().get_buffer()->get_char_count();
  PressKey(notepad, GDK_KEY_v, Gdk::CONTROL_MASK);
  test_support::RunUntil([&] { return notepad.Text1.view().get_buffer()->get_char_count() != before; });
}

class NotepadTest : public BrowserTest {
 protected:
  form14& Open() {
    if (!windows.Instance<Form1>()) Start();
    windows.Instance<Form1>()->mnuFIleNotepad.activate();
    form14* notepad = windows.Instance<form14>();
    PumpUntil([&] { return notepad->get_mapped(); });
    return *notepad;
  }
  void OpenFile(form14& notepad, const fs::path& file) {
    dialogs.answers.push_back(file);
    notepad.mnuFileOpen.activate();
  }
  void SaveFile(form14& notepad, const fs::path& file) {
    dialogs.answers.push_back(file);
    notepad.mnuFileSave.activate();
  }
  static Pango::FontDescription Font(form14& notepad) {
    return notepad.Text1.view().get_style_context()->get_font(Gtk::STATE_FLAG_NORMAL);
  }
  // The height of the first line as laid out on the screen, once the text
  // has been drawn again.
  static int LineHeight(form14& notepad) {
    int frames = 0;
    const guint counting = notepad.Text1.view().add_tick_callback([&](const Glib::RefPtr<Gdk::FrameClock>&) {
      ++frames;
      return true;
    });
    notepad.Text1.view().queue_draw();
    PumpUntil([&] { return frames >= 2; });
    notepad.Text1.view().remove_tick_callback(counting);
    Gdk::Rectangle place;
    notepad.Text1.view().get_iter_location(notepad.Text1.view().get_buffer()->begin(), place);
    return place.get_height();
  }

  test_support::TempDir files{"notepad"};
};

TEST_F(NotepadTest, OpensEmptyWithItsFontBoxesAndTheFocusOnTheFaceBox) {
  form14& notepad = Open();
  EXPECT_EQ(notepad.get_title(), "Notepad");
  EXPECT_TRUE(notepad.get_skip_taskbar_hint());
  EXPECT_FALSE(notepad.get_resizable());
  EXPECT_EQ(notepad.Text1.Text(), "");
  EXPECT_EQ(notepad.Combo1.get_entry()->get_text(), "Arial");
  EXPECT_EQ(notepad.Combo2.get_entry()->get_text(), "12");
  const auto list = [](Gtk::ComboBoxText& combo) {
    std::vector<std::string> entries;
    for (const auto& row : combo.get_model()->children()) {
      Glib::ustring text;
      row.get_value(0, text);
      entries.push_back(text);
    }
    return entries;
  };
  EXPECT_EQ(list(notepad.Combo1),
            (std::vector<std::string>{"Arial", "Arial Narrow", "Comic Sans MS", "Times New Roman", "Signature"}));
  EXPECT_EQ(list(notepad.Combo2), (std::vector<std::string>{"10", "12", "14", "16", "18", "20", "22", "24", "26", "28",
                                                            "30", "32", "34", "36", "38", "46", "54", "60", "72"}));
  EXPECT_EQ(Font(notepad).get_family(), "Arial");
  EXPECT_EQ(Font(notepad).get_size(), 12 * PANGO_SCALE);
}

TEST_F(NotepadTest, TabVisitsTheBoxesAndPrintFromTheFaceBox) {
  form14& notepad = Open();
  ASSERT_EQ(FocusedControl(notepad), notepad.Combo1.get_entry());
  PressKey(notepad, GDK_KEY_Tab);
  EXPECT_EQ(FocusedControl(notepad), notepad.Combo2.get_entry());
  // The arrow of a box is not a stop of its own.
  PressKey(notepad, GDK_KEY_Tab);
  EXPECT_EQ(FocusedControl(notepad), &notepad.Command1);
  PressKey(notepad, GDK_KEY_Tab);
  EXPECT_EQ(FocusedControl(notepad), &notepad.Text1.view());
  // From the text, Tab goes round to the face box; Ctrl+Tab types a tab.
  PressKey(notepad, GDK_KEY_Tab, Gdk::CONTROL_MASK);
  EXPECT_EQ(notepad.Text1.Text(), "\t");
  PressKey(notepad, GDK_KEY_Tab);
  EXPECT_EQ(FocusedControl(notepad), notepad.Combo1.get_entry());
  EXPECT_EQ(notepad.Text1.Text(), "\t");
}

// What a user sees of the layout: each control where the window's layout
// puts it, as large as the layout makes it, with its caption whole.
TEST_F(NotepadTest, ControlsHaveExactlyTheirTwipPlacesAndTheCaptionFits) {
  form14& notepad = Open();
  const std::vector<test_support::Place> places = {
      {"Combo1", &notepad.Combo1, 120, 120, 1575, 315},
      {"Combo2", &notepad.Combo2, 1800, 120, 615, 315},
      {"Command1", &notepad.Command1, 5280, 120, 1215, 375},
      {"Text1", &notepad.Text1, 0, 600, 6615, 3375},
  };
  Gtk::Widget& client = *notepad.Command1.get_parent();
  test_support::ExpectClientArea(client, 6630, 3975);
  test_support::ExpectPlaces(client, places);
  EXPECT_TRUE(test_support::CaptionFits(*dynamic_cast<Gtk::Label*>(notepad.Command1.get_child())));
}

struct RoundTrip {
  const char* name;
  std::string file;
  std::string text;
  std::string saved;
};

// A file opened and saved unchanged keeps every byte: its encoding, its
// lone LFs and whether its last line ends; only a lone CR, which ends a line,
// is written back as CR LF.
TEST_F(NotepadTest, OpenReadsLinesJoinedByCrLfAndSaveWritesThemBackAsTheFileHadThem) {
  const RoundTrip cases[] = {
      {"three lines", "a\r\nb\r\nc", "a\r\nb\r\nc", "a\r\nb\r\nc"},
      {"one letter", "a\r\n", "a", "a\r\n"},
      {"a text that ends in CR LF", "a\r\n\r\n", "a\r\n", "a\r\n\r\n"},
      {"an empty file", "", "", ""},
      {"one empty line", "\r\n", "", "\r\n"},
      {"LF only", "a\nb\n", "a\nb\n", "a\nb\n"},
      {"a lone CR", "a\rb\r", "a\r\nb", "a\r\nb\r\n"},
      {"Windows-1252", "caf\xE9 \x80 \x93quoted\x94\r\n", "café € “quoted”", "caf\xE9 \x80 \x93quoted\x94\r\n"},
      {"the code page's undefined bytes", "\x81\x8D\x8F\x90\x9D\r\n", "\u0081\u008D\u008F\u0090\u009D",
       "\x81\x8D\x8F\x90\x9D\r\n"},
      {"UTF-8", "caf\xC3\xA9 \xE2\x82\xAC\r\n", "café €", "caf\xC3\xA9 \xE2\x82\xAC\r\n"},
  };
  fs::create_directories(files / "sub");
  form14& notepad = Open();
  for (const RoundTrip& c : cases) {
    SCOPED_TRACE(c.name);
    OpenFile(notepad, files.Write("opened.txt", c.file));
    EXPECT_EQ(notepad.Text1.Text(), c.text);
    EXPECT_EQ(notepad.get_title(), "Notepad - opened.txt");

    SaveFile(notepad, files / "sub" / "list.txt");
    EXPECT_EQ(notepad.get_title(), "Notepad - list.txt");
    EXPECT_EQ(test_support::ReadBytes(files / "sub" / "list.txt"), c.saved);

    // What was saved opens as the same text.
    notepad.Text1.SetText("something else");
    OpenFile(notepad, files / "sub" / "list.txt");
    EXPECT_EQ(notepad.Text1.Text(), c.text);
  }
  EXPECT_TRUE(boxes.shown.empty());
  for (const ShownFileDialog& dialog : dialogs.shown) EXPECT_EQ(dialog.filter, kFilter);
  EXPECT_EQ(dialogs.shown.size(), 3 * std::size(cases));
}

TEST_F(NotepadTest, AnEditedTextIsSavedInItsFilesEncodingOrNothingIsWritten) {
  form14& notepad = Open();
  const std::string windows_1252 = "Gr\xFC\xDF Gott\r\n";
  const fs::path file = files.Write("letter.txt", windows_1252);
  OpenFile(notepad, file);
  notepad.Text1.view().grab_focus();
  PressKey(notepad, GDK_KEY_End, Gdk::CONTROL_MASK);
  test_support::TypeText(notepad, " €");
  SaveFile(notepad, file);
  const std::string with_euro = "Gr\xFC\xDF Gott \x80\r\n";
  EXPECT_EQ(test_support::ReadBytes(file), with_euro);
  EXPECT_TRUE(boxes.shown.empty());

  // A character the code page has no byte for: said, and nothing written.
  PressKey(notepad, GDK_KEY_Return);
  test_support::TypeText(notepad, "Ω");
  SaveFile(notepad, file);
  ASSERT_EQ(boxes.shown.size(), 1u);
  for (const char* named : {"letter.txt", "Windows-1252", "line 2", "\"Ω\"", "Nothing was written"})
    EXPECT_NE(boxes.shown[0].text.find(named), std::string::npos) << named << " in " << boxes.shown[0].text;
  EXPECT_EQ(test_support::ReadBytes(file), with_euro);
  EXPECT_EQ(notepad.Text1.Text(), "Grüß Gott €\r\nΩ");

  // Without it, the text saves, under another name too.
  PressKey(notepad, GDK_KEY_BackSpace);
  SaveFile(notepad, files / "other.txt");
  EXPECT_EQ(test_support::ReadBytes(files / "other.txt"), "Gr\xFC\xDF Gott \x80\r\n\r\n");
  EXPECT_EQ(notepad.get_title(), "Notepad - other.txt");

  // A UTF-8 file, and a new text in this UTF-8 locale, take any character.
  OpenFile(notepad, files.Write("utf8.txt", "\xC3\xBC\r\n"));
  PressKey(notepad, GDK_KEY_End, Gdk::CONTROL_MASK);
  test_support::TypeText(notepad, "Ω");
  SaveFile(notepad, files / "utf8.txt");
  EXPECT_EQ(test_support::ReadBytes(files / "utf8.txt"), "\xC3\xBC\xCE\xA9\r\n");
  EXPECT_EQ(boxes.shown.size(), 1u);
}

struct NotText {
  const char* name;
  std::string file;
  std::string text;
  std::string saved;
};

TEST_F(NotepadTest, AFileThatIsNotAllTextIsSaidSoOnOpeningAndLeftAsItIs) {
  const NotText cases[] = {
      {"NUL bytes", "a\0b\r\n"s, "a\uFFFDb", "a\uFFFDb\r\n"},
      {"UTF-16", "\xFF\xFEh\0i\0"s, "ÿþh\uFFFDi\uFFFD", "ÿþh\uFFFDi\uFFFD"},
      {"UTF-8 with a byte outside it", "caf\xC3\xA9 \x80\r\n", "café €", "café €\r\n"},
      {"Windows-1252 with a NUL", "caf\xE9\0\r\n"s, "café\uFFFD", "café\uFFFD\r\n"},
  };
  form14& notepad = Open();
  for (const NotText& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.shown.clear();
    const fs::path file = files.Write("binary.dat", c.file);
    OpenFile(notepad, file);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find("binary.dat"), std::string::npos) << boxes.shown[0].text;
    EXPECT_NE(boxes.shown[0].text.find("saving writes"), std::string::npos) << boxes.shown[0].text;
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Warning);
    EXPECT_EQ(notepad.Text1.Text(), c.text);
    EXPECT_EQ(notepad.get_title(), "Notepad - binary.dat");
    EXPECT_EQ(test_support::ReadBytes(file), c.file);

    // Saving writes what the message said, and says nothing more.
    SaveFile(notepad, files / "saved.txt");
    EXPECT_EQ(test_support::ReadBytes(files / "saved.txt"), c.saved);
    EXPECT_EQ(boxes.shown.size(), 1u);
  }
}

TEST_F(NotepadTest, ALongFileShowsAtOnceAndIsWholeForSaveAndForTheNextOpen) {
  std::string file;
  for (int i = 0; file.size() < 3 * 1024 * 1024; ++i) file += "line " + std::to_string(i) + " of a long file\r\n";
  const std::string text = file.substr(0, file.size() - 2);
  form14& notepad = Open();
  GtkTextBuffer* shown = notepad.Text1.view().get_buffer()->gobj();

  // Saved before it is all in the box: the whole text is written.
  OpenFile(notepad, files.Write("long.txt", file));
  EXPECT_GT(gtk_text_buffer_get_char_count(shown), 0);
  SaveFile(notepad, files / "saved.txt");
  EXPECT_EQ(test_support::ReadBytes(files / "saved.txt"), file);

  // Left alone, the box fills up while the window goes on (a slice a
  // frame; a sanitized build takes many seconds for it).
  OpenFile(notepad, files / "long.txt");
  test_support::RunUntil([&] { return gtk_text_buffer_get_char_count(shown) == static_cast<int>(text.size()); },
                         std::chrono::seconds(60));
  EXPECT_EQ(gtk_text_buffer_get_char_count(shown), static_cast<int>(text.size()));
  EXPECT_EQ(notepad.Text1.Text(), text);

  // Another file opened halfway gets nothing of the first one.
  OpenFile(notepad, files / "long.txt");
  OpenFile(notepad, files.Write("short.txt", "short"));
  Pump();
  EXPECT_EQ(notepad.Text1.Text(), "short");
  EXPECT_EQ(gtk_text_buffer_get_char_count(shown), 5);
}

// A file of ASCII lines padded so that `marker` starts `before` bytes
// ahead of each MiB in `mebibytes`: the file's slices end inside it.
std::string FileWithMarkersAtSliceEnds(
    std::initializer_list<std::pair<int, std::pair<std::string, std::size_t>>> markers) {
  std::string file;
  for (const auto& [mebibytes, marker] : markers) {
    const std::size_t at = static_cast<std::size_t>(mebibytes) * 1024 * 1024 - marker.second;
    for (int i = 0; file.size() + 40 < at; ++i) file += "line " + std::to_string(i) + " of a long file\r\n";
    file += std::string(at - file.size(), 'x');
    file += marker.first;
  }
  return file + "\r\n";
}

// The file is read a MiB at a time: a character or a CR LF that a MiB's
// end cuts through, and a byte of another encoding far into the file, come
// out as the whole file gives them, in the box and in what is saved.
TEST_F(NotepadTest, ALongFileReadsTheSameWhereverItsMebibytesEnd) {
  struct Case {
    const char* name;
    std::string file;
    std::string text;
  };
  const std::string utf8 = FileWithMarkersAtSliceEnds(
      {{1, {"\xE2\x82\xAC", 1}}, {2, {"\r\n", 1}}, {3, {"\xF0\x9F\x98\x80", 2}}, {4, {"\xC3\xA9", 1}}});
  const std::string windows_1252 = FileWithMarkersAtSliceEnds({{1, {"\r\n", 1}}, {3, {"caf\xE9", 1}}});
  std::string windows_1252_text = windows_1252.substr(0, windows_1252.size() - 2);
  windows_1252_text.replace(windows_1252_text.find('\xE9'), 1, "é");
  const Case cases[] = {
      {"UTF-8", utf8, utf8.substr(0, utf8.size() - 2)},
      {"Windows-1252 in the fourth MiB", windows_1252, windows_1252_text},
  };
  form14& notepad = Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenFile(notepad, files.Write("long.txt", c.file));
    test_support::RunUntil([&] { return notepad.Text1.view().get_editable(); }, std::chrono::seconds(60));
    EXPECT_EQ(FirstDifference(notepad.Text1.Text(), c.text), "");
    SaveFile(notepad, files / "saved.txt");
    EXPECT_EQ(FirstDifference(test_support::ReadBytes(files / "saved.txt"), c.file), "");
  }
  EXPECT_TRUE(boxes.shown.empty());
}

// A file of one line longer than a MiB, typed into as a user does next: at
// the end at once, and where GTK's paragraph keys (Ctrl+Down) stop in it.
// Whatever the box shows of such a line, the file saved is the line with
// exactly the edit made. The file is read a MiB at a time and the box
// breaks the line every 64 KiB: the first key comes while the rest of the
// line past its first MiB is still to go in, and that rest crosses five
// breaks.
TEST_F(NotepadTest, AFileOfOneLongLineTakesEditsAnywhereAndSavesAsOneLine) {
  using test_support::Key;
  std::string line;
  for (int i = 0; line.size() < 1024 * 1024 + 5 * 64 * 1024; ++i) line += "word" + std::to_string(i) + " ";
  const fs::path file = files.Write("line.txt", line);
  const Key home{GDK_KEY_Home, Gdk::CONTROL_MASK};
  const Key paragraph_end{GDK_KEY_Down, Gdk::CONTROL_MASK};
  struct Edit {
    const char* name;
    std::vector<Key> keys;
    // The saved file against the line: a character inserted or taken away.
    int added;
    const char* typed;
  };
  const Edit edits[] = {
      {"Ctrl+End and typing at once", {{GDK_KEY_End, Gdk::CONTROL_MASK}, {GDK_KEY_Q}}, 1, "Q"},
      {"typing where a paragraph ends", {home, paragraph_end, {GDK_KEY_Q}}, 1, "Q"},
      {"typing after that", {home, paragraph_end, {GDK_KEY_Right}, {GDK_KEY_Q}}, 1, "Q"},
      {"Delete there", {home, paragraph_end, {GDK_KEY_Delete}}, -1, ""},
      {"Backspace after it", {home, paragraph_end, {GDK_KEY_Right}, {GDK_KEY_BackSpace}}, -1, ""},
      {"Backspace twice after it",
       {home, paragraph_end, {GDK_KEY_Right}, {GDK_KEY_BackSpace}, {GDK_KEY_BackSpace}},
       -2,
       ""},
      {"the break selected and typed over",
       {home, paragraph_end, {GDK_KEY_Right, Gdk::SHIFT_MASK}, {GDK_KEY_Q}},
       1,
       "Q"},
  };
  form14& notepad = Open();
  notepad.Text1.view().grab_focus();
  for (const Edit& edit : edits) {
    SCOPED_TRACE(edit.name);
    OpenFile(notepad, file);
    test_support::PressKeys(notepad, edit.keys);
    SaveFile(notepad, files / "saved.txt");
    const std::string saved = test_support::ReadBytes(files / "saved.txt");
    ASSERT_EQ(static_cast<long>(saved.size()), static_cast<long>(line.size()) + edit.added);
    EXPECT_EQ(saved.find_first_of("\r\n"), std::string::npos) << "a line end in the saved line";
    const auto at = static_cast<std::size_t>(
        std::mismatch(saved.begin(), saved.begin() + static_cast<long>(std::min(saved.size(), line.size())),
                      line.begin())
            .first -
        saved.begin());
    if (edit.added > 0) {
      EXPECT_EQ(saved.substr(at, 1), edit.typed);
      EXPECT_EQ(FirstDifference(saved.substr(0, at) + saved.substr(at + 1), line), "");
    } else {
      EXPECT_EQ(FirstDifference(saved, line.substr(0, at) + line.substr(at - edit.added)), "");
    }
  }

  // Copied there, the line's characters reach another program, without a
  // line break; cut, they leave the line.
  const Key shift_right{GDK_KEY_Right, Gdk::SHIFT_MASK};
  for (guint key : {GDK_KEY_c, GDK_KEY_x}) {
    SCOPED_TRACE(key == GDK_KEY_c ? "Ctrl+C" : "Ctrl+X");
    OpenFile(notepad, file);
    test_support::PressKeys(
        notepad,
        {home, paragraph_end, {GDK_KEY_Left}, shift_right, shift_right, shift_right, {key, Gdk::CONTROL_MASK}});
    const std::string copied = Gtk::Clipboard::get()->wait_for_text();
    ASSERT_EQ(copied.size(), 2u) << copied;
    EXPECT_NE(line.find(copied), std::string::npos) << copied;
    SaveFile(notepad, files / "saved.txt");
    EXPECT_EQ(test_support::ReadBytes(files / "saved.txt").size(), line.size() - (key == GDK_KEY_x ? 2 : 0));
  }
  EXPECT_TRUE(boxes.shown.empty());
}

// Keys typed as soon as the file's name is in the caption, before the box
// has all of a long file (they wait together, as keys typed faster than
// the window takes them do), act on the whole file.
TEST_F(NotepadTest, KeysTypedWhileALongFileGoesInActOnTheWholeFile) {
  using test_support::Key;
  std::string file;
  for (int i = 0; file.size() < 3 * 1024 * 1024; ++i) file += "line " + std::to_string(i) + " of a long file\r\n";
  const std::string text = file.substr(0, file.size() - 2);
  const fs::path long_file = files.Write("long.txt", file);
  const Key ctrl_end{GDK_KEY_End, Gdk::CONTROL_MASK};
  struct Edit {
    const char* name;
    std::vector<Key> keys;
    std::string saved;
  };
  const Edit edits[] = {
      {"Ctrl+End and typing",
       {ctrl_end, {GDK_KEY_x}, {GDK_KEY_y}, {GDK_KEY_Return}, {GDK_KEY_z}},
       text + "xy\r\nz\r\n"},
      {"Ctrl+End and a paste", {ctrl_end, {GDK_KEY_v, Gdk::CONTROL_MASK}}, text + "pasted\r\n"},
      {"Ctrl+A and Delete", {{GDK_KEY_a, Gdk::CONTROL_MASK}, {GDK_KEY_Delete}}, "\r\n"},
      {"Ctrl+A and Ctrl+X", {{GDK_KEY_a, Gdk::CONTROL_MASK}, {GDK_KEY_x, Gdk::CONTROL_MASK}}, "\r\n"},
  };
  form14& notepad = Open();
  notepad.Text1.view().grab_focus();
  for (const Edit& edit : edits) {
    SCOPED_TRACE(edit.name);
    Gtk::Clipboard::get()->set_text("pasted");
    OpenFile(notepad, long_file);
    ASSERT_EQ(notepad.get_title(), "Notepad - long.txt");
    ASSERT_LT(notepad.Text1.view().get_buffer()->get_char_count(), static_cast<int>(text.size()))
        << "the file went in whole before the keys";
    test_support::PressKeys(notepad, edit.keys);
    SaveFile(notepad, files / "saved.txt");
    EXPECT_EQ(FirstDifference(test_support::ReadBytes(files / "saved.txt"), edit.saved), "");
  }
  EXPECT_TRUE(boxes.shown.empty());
}

// Ctrl+End in a long file of lines that wrap shows the end at once: the
// caret, and what is typed there, are in sight by the next frame but one.
TEST_F(NotepadTest, CtrlEndInALongFileShowsItsEndAndWhatIsTypedThere) {
  std::string file;
  for (int i = 0; file.size() < 3 * 1024 * 1024; ++i)
    file += "line " + std::to_string(i) + " of a long file, long enough to wrap in the box at least once or twice\r\n";
  form14& notepad = Open();
  OpenFile(notepad, files.Write("long.txt", file + "the last line"));
  Gtk::TextView& view = notepad.Text1.view();
  test_support::Click(view, 50, 50);
  PressKey(notepad, GDK_KEY_End, Gdk::CONTROL_MASK);
  test_support::TypeText(notepad, "typed");
  test_support::WaitForFrame(notepad);
  test_support::WaitForFrame(notepad);
  Gdk::Rectangle caret, visible;
  view.get_iter_location(view.get_buffer()->get_insert()->get_iter(), caret);
  view.get_visible_rect(visible);
  EXPECT_GE(caret.get_y(), visible.get_y());
  EXPECT_LE(caret.get_y() + caret.get_height(), visible.get_y() + visible.get_height());
  EXPECT_TRUE(notepad.Text1.Text().ends_with("the last linetyped"));
}

// A file of one word longer than many lines (a dump, a long link): the
// window is drawn again with the whole text, rather than laying it out for
// minutes.
TEST_F(NotepadTest, AFileOfOneLongWordIsShownAndTheWindowDrawsOn) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizers' allocator makes any layout of this text take minutes";
#endif
  const std::string word(100000, 'y');
  form14& notepad = Open();
  OpenFile(notepad, files.Write("word.txt", word));
  int frames = 0;
  const guint counting = notepad.Text1.view().add_tick_callback([&](const Glib::RefPtr<Gdk::FrameClock>&) {
    ++frames;
    return true;
  });
  notepad.Text1.view().queue_draw();
  // Laid out by words it would take more than a minute here.
  test_support::RunUntil([&] { return frames >= 2; }, std::chrono::seconds(30));
  notepad.Text1.view().remove_tick_callback(counting);
  EXPECT_GE(frames, 2);
  EXPECT_EQ(notepad.Text1.Text(), word);

  // A text of ordinary words is wrapped at its words again.
  OpenFile(notepad, files.Write("words.txt", "two words"));
  EXPECT_EQ(notepad.Text1.view().get_wrap_mode(), Gtk::WRAP_WORD_CHAR);
}

TEST_F(NotepadTest, EveryLineBreakTypedOrPastedIsACrLfSoATypedTextComesBackTheSame) {
  struct Enter {
    const char* name;
    guint key;
    Gdk::ModifierType modifiers;
  };
  const Enter enters[] = {
      {"Enter", GDK_KEY_Return, Gdk::ModifierType(0)},
      {"keypad Enter", GDK_KEY_KP_Enter, Gdk::ModifierType(0)},
      {"Shift+Enter", GDK_KEY_Return, Gdk::SHIFT_MASK},
      {"Ctrl+Enter", GDK_KEY_Return, Gdk::CONTROL_MASK},
      {"Ctrl+keypad Enter", GDK_KEY_KP_Enter, Gdk::CONTROL_MASK},
      {"Ctrl+Shift+Enter", GDK_KEY_Return, Gdk::CONTROL_MASK | Gdk::SHIFT_MASK},
      {"Alt+Enter", GDK_KEY_Return, Gdk::MOD1_MASK},
  };
  struct Pasted {
    const char* text;
    const char* result;
  };
  const Pasted pastes[] = {
      {"1\n2", "1\r\n2"},
      {"1\r\n2", "1\r\n2"},
      {"1\r2", "1\r\n2"},
      {"\n1\r\n\r2\n", "\r\n1\r\n\r\n2\r\n"},
      {"1\u20282\u20293", "1\r\n2\r\n3"},
  };
  form14& notepad = Open();
  notepad.Text1.view().grab_focus();
  const auto empty_the_box = [&] {
    PressKey(notepad, GDK_KEY_a, Gdk::CONTROL_MASK);
    PressKey(notepad, GDK_KEY_Delete);
  };
  for (const Enter& enter : enters) {
    SCOPED_TRACE(enter.name);
    empty_the_box();
    test_support::TypeText(notepad, "a");
    PressKey(notepad, enter.key, enter.modifiers);
    test_support::TypeText(notepad, "b");
    EXPECT_EQ(notepad.Text1.Text(), "a\r\nb");
  }
  for (const Pasted& paste : pastes) {
    SCOPED_TRACE(paste.text);
    empty_the_box();
    Paste(notepad, paste.text);
    EXPECT_EQ(notepad.Text1.Text(), paste.result);
  }

  empty_the_box();
  test_support::TypeText(notepad, "ab");
  PressKey(notepad, GDK_KEY_Return, Gdk::CONTROL_MASK);
  PressKey(notepad, GDK_KEY_KP_Enter);
  Paste(notepad, "c\nd");
  PressKey(notepad, GDK_KEY_Return, Gdk::SHIFT_MASK);
  ASSERT_EQ(notepad.Text1.Text(), "ab\r\n\r\nc\r\nd\r\n");
  // Backspace takes the whole line break away.
  PressKey(notepad, GDK_KEY_BackSpace);
  EXPECT_EQ(notepad.Text1.Text(), "ab\r\n\r\nc\r\nd");

  SaveFile(notepad, files / "typed.txt");
  EXPECT_EQ(test_support::ReadBytes(files / "typed.txt"), "ab\r\n\r\nc\r\nd\r\n");
  empty_the_box();
  OpenFile(notepad, files / "typed.txt");
  EXPECT_EQ(notepad.Text1.Text(), "ab\r\n\r\nc\r\nd");

  // A lone LF of an opened file stays one; the break typed after it is CR LF.
  OpenFile(notepad, files.Write("lf.txt", "x\ny"));
  PressKey(notepad, GDK_KEY_End, Gdk::CONTROL_MASK);
  PressKey(notepad, GDK_KEY_Return, Gdk::CONTROL_MASK);
  test_support::TypeText(notepad, "z");
  SaveFile(notepad, files / "lf.txt");
  EXPECT_EQ(test_support::ReadBytes(files / "lf.txt"), "x\ny\r\nz");
}

TEST_F(NotepadTest, CancelledDialogsChangeNothing) {
  form14& notepad = Open();
  OpenFile(notepad, files.Write("first.txt", "first"));
  notepad.Text1.SetText("edited");
  for (Gtk::MenuItem* item : {&notepad.mnuFileOpen, &notepad.mnuFileSave}) {
    dialogs.answers.push_back(std::nullopt);
    item->activate();
    EXPECT_EQ(notepad.Text1.Text(), "edited");
    EXPECT_EQ(notepad.get_title(), "Notepad - first.txt");
  }
  EXPECT_EQ(test_support::ReadBytes(files / "first.txt"), "first");
  EXPECT_EQ(dialogs.shown.back().kind, ShownFileDialog::Kind::Save);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(NotepadTest, AFileThatCannotBeReadOrWrittenIsNamedInABoxAndNothingElseChanges) {
  files.Write("plain", "x");
  files.Write("folder/inside", "kept");
  ASSERT_EQ(::mkfifo((files / "fifo").c_str(), 0644), 0);
  struct Failure {
    const char* name;
    bool save;
    fs::path file;
    const char* reason;
  };
  const Failure cases[] = {
      {"open a missing file", false, files / "missing.txt", "it does not exist"},
      {"open a folder", false, files / "folder", "it is a folder"},
      {"open a FIFO", false, files / "fifo", "it is not an ordinary file"},
      {"save into a missing folder", true, files / "missing" / "a.txt", "its folder does not exist"},
      {"save under a file", true, files / "plain" / "a.txt", "a part of its path is not a folder"},
      {"save over a folder", true, files / "folder", "it is a folder"},
  };
  form14& notepad = Open();
  OpenFile(notepad, files.Write("good.txt", "good"));
  for (const Failure& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.shown.clear();
    if (c.save)
      SaveFile(notepad, c.file);
    else
      OpenFile(notepad, c.file);
    ASSERT_EQ(boxes.shown.size(), 1u);
    // One sentence, as the file utilities say it: the file and the reason.
    EXPECT_EQ(boxes.shown[0].text,
              std::string(c.save ? "Cannot save" : "Cannot read") + " \"" + c.file.string() + "\": " + c.reason + ".");
    EXPECT_EQ(boxes.shown[0].title, "Veloxa 5.0");
    EXPECT_EQ(notepad.Text1.Text(), "good");
    EXPECT_EQ(notepad.get_title(), "Notepad - good.txt");
  }
  EXPECT_EQ(test_support::ReadBytes(files / "plain"), "x");
  EXPECT_EQ(test_support::ReadBytes(files / "folder" / "inside"), "kept");
  // The window goes on working.
  OpenFile(notepad, files.Write("next.txt", "next"));
  EXPECT_EQ(notepad.Text1.Text(), "next");
  EXPECT_EQ(notepad.get_title(), "Notepad - next.txt");
}

// The text follows the boxes at each key typed into them and at each pick
// from their lists, with no time passing.
TEST_F(NotepadTest, TheFontBoxesRestyleTheWholeTextAsTheyChange) {
  form14& notepad = Open();
  notepad.Text1.SetText("Some text\r\nin two lines");
  const int normal_height = LineHeight(notepad);
  notepad.Combo1.get_entry()->grab_focus();
  PressKey(notepad, GDK_KEY_a, Gdk::CONTROL_MASK);
  std::string typed;
  for (char c : std::string("Times")) {
    PressKey(notepad, gdk_unicode_to_keyval(static_cast<guint32>(c)));
    typed += c;
    EXPECT_EQ(Font(notepad).get_family(), typed);
  }
  notepad.Combo2.set_active(18);
  EXPECT_EQ(notepad.Combo2.get_entry()->get_text(), "72");
  EXPECT_DOUBLE_EQ(Font(notepad).get_size() / double(PANGO_SCALE), 72);
  struct Step {
    const char* face;
    const char* size;
    const char* family;
    double points;
  };
  const Step steps[] = {
      {"Arial", "72", "Arial", 72},
      {"Arial", "abc", "Arial", 72},
      {"Arial", "", "Arial", 72},
      {"Arial", "0", "Arial", 72},
      {"Arial", "2161", "Arial", 72},
      {"Arial", "10", "Arial", 10},
      {"T", "10", "T", 10},
      {"Ti", "10", "Ti", 10},
      {"Times New", "10", "Times New", 10},
      {"Signature", " 14 ", "Signature", 14},
      {"\"Quoted\" {face}; x", "14", "\"Quoted\" {face}; x", 14},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string(step.face) + " / " + step.size);
    notepad.Combo1.get_entry()->set_text(step.face);
    notepad.Combo2.get_entry()->set_text(step.size);
    EXPECT_EQ(Font(notepad).get_family(), step.family);
    EXPECT_DOUBLE_EQ(Font(notepad).get_size() / double(PANGO_SCALE), step.points);
    // A face that is not installed still shows the text.
    EXPECT_GT(LineHeight(notepad), 0);
  }
  notepad.Combo1.get_entry()->set_text("Arial");
  notepad.Combo2.get_entry()->set_text("72");
  EXPECT_GT(LineHeight(notepad), 4 * normal_height);
  // An empty face leaves the choice to the font system.
  notepad.Combo1.get_entry()->set_text("");
  EXPECT_GT(LineHeight(notepad), 4 * normal_height);
}

TEST_F(NotepadTest, TheSizeIsReadInTheUsersLocale) {
  test_support::GermanNumbers german;
  ASSERT_TRUE(german.active()) << "no German numeric format: is Debian's locales package installed?";
  form14& notepad = Open();
  notepad.Combo2.get_entry()->set_text("12,5");
  EXPECT_DOUBLE_EQ(Font(notepad).get_size() / double(PANGO_SCALE), 12.5);
  notepad.Combo2.get_entry()->set_text("14.5");
  EXPECT_DOUBLE_EQ(Font(notepad).get_size() / double(PANGO_SCALE), 12.5);
}

TEST_F(NotepadTest, PrintSendsTheWholeTextAsOneJob) {
  form14& notepad = Open();
  OpenFile(notepad, files.Write("print.txt", "first\r\nsecond\r\n"));
  notepad.Command1.clicked();
  ASSERT_EQ(printer.printed.size(), 1u);
  EXPECT_EQ(printer.printed[0].text, "first\r\nsecond");
  EXPECT_EQ(printer.printed[0].job, "Notepad - print.txt");

  printer.answer = FakePrintService::Answer::Cancel;
  notepad.Command1.clicked();
  EXPECT_EQ(printer.printed.size(), 1u);
  EXPECT_TRUE(boxes.shown.empty());

  printer.answer = FakePrintService::Answer::Fail;
  notepad.Command1.clicked();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(boxes.shown[0].text.find("could not be printed"), std::string::npos);
  EXPECT_EQ(notepad.Text1.Text(), "first\r\nsecond");
  EXPECT_EQ(printer.dialogs, 3);
}

TEST_F(NotepadTest, ExitHidesAndKeepsEverythingAndTheFontStillFollowsTheBoxes) {
  form14& notepad = Open();
  OpenFile(notepad, files.Write("kept.txt", "kept text"));
  notepad.Combo1.get_entry()->set_text("Comic Sans MS");
  notepad.Combo2.get_entry()->set_text("20");
  notepad.mnuFileExit.activate();
  Pump();
  EXPECT_FALSE(notepad.get_visible());
  notepad.Combo2.get_entry()->set_text("22");
  EXPECT_DOUBLE_EQ(Font(notepad).get_size() / double(PANGO_SCALE), 22);

  form14& again = Open();
  EXPECT_EQ(&again, &notepad);
  EXPECT_TRUE(again.get_visible());
  EXPECT_EQ(again.Text1.Text(), "kept text");
  EXPECT_EQ(again.Combo1.get_entry()->get_text(), "Comic Sans MS");
  EXPECT_EQ(again.get_title(), "Notepad - kept.txt");
}

TEST_F(NotepadTest, TheCloseBoxDiscardsAndTheNextOpeningStartsFresh) {
  form14& notepad = Open();
  OpenFile(notepad, files.Write("gone.txt", "gone"));
  notepad.Combo2.get_entry()->set_text("30");
  test_support::PressCloseBox(notepad);
  Pump();
  EXPECT_EQ(windows.Instance<form14>(), nullptr);

  form14& fresh = Open();
  EXPECT_EQ(fresh.Text1.Text(), "");
  EXPECT_EQ(fresh.get_title(), "Notepad");
  EXPECT_EQ(fresh.Combo2.get_entry()->get_text(), "12");
  EXPECT_DOUBLE_EQ(Font(fresh).get_size() / double(PANGO_SCALE), 12);
}

}  // namespace
}  // namespace veloxa
