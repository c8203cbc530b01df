// SPDX-License-Identifier: GPL-3.0-or-later
// The notepad on GTK's own file chooser and print dialog: the dialogs are
// answered as a user would, and the printout is read back from the PDF the
// file printer writes.
#include "controls/file_dialogs.h"
#include "controls/print_service.h"
#include "fakes/fake_message_boxes.h"
#include "fakes/manual_clock.h"
#include "support/print_watch.h"
#include "support/run_until.h"
#include "support/temp_dir.h"
#include "support/user_input.h"
#include "tools/form14.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>
#include <gtkmm/main.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace veloxa {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test_support::ReadBytes;
using test_support::RunUntil;
using test_support::TempDir;

// Finds the next dialog of `type` that opens and hands it to `answer`,
// which returns true once it has answered; an answered dialog is left to
// close. The dialogs run main loops of their own, and a timeout runs inside
// them.
class DialogWatcher {
 public:
  DialogWatcher(GType type, std::function<bool(GtkWidget*)> answer) : type_(type), answer_(std::move(answer)) {
    source_ = g_timeout_add(20, &DialogWatcher::Look, this);
  }
  ~DialogWatcher() { g_source_remove(source_); }
  DialogWatcher(const DialogWatcher&) = delete;
  DialogWatcher& operator=(const DialogWatcher&) = delete;

  int answered() const { return static_cast<int>(answered_.size()); }

 private:
  static gboolean Look(gpointer self) {
    auto* me = static_cast<DialogWatcher*>(self);
    GList* windows = gtk_window_list_toplevels();
    GtkWidget* found = nullptr;
    for (GList* item = windows; item; item = item->next) {
      GtkWidget* widget = GTK_WIDGET(item->data);
      if (G_TYPE_CHECK_INSTANCE_TYPE(widget, me->type_) && gtk_widget_get_mapped(widget) &&
          !me->answered_.count(widget))
        found = GTK_WIDGET(g_object_ref(widget));
    }
    g_list_free(windows);
    if (found) {
      if (me->answer_(found)) me->answered_.insert(found);
      g_object_unref(found);
    }
    return G_SOURCE_CONTINUE;
  }

  GType type_;
  std::function<bool(GtkWidget*)> answer_;
  guint source_ = 0;
  std::set<GtkWidget*> answered_;
};

std::string Output(const std::string& command) {
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return output;
  char chunk[4096];
  for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) output.append(chunk, got);
  ::pclose(pipe);
  return output;
}

std::string Collapsed(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != ' ' && c != '\n' && c != '\f' && c != '\r') out.push_back(c);
  return out;
}

class NotepadGtkTest : public testing::Test {
 protected:
  void SetUp() override {
    notepad_ = std::make_unique<form14>(Form14Services{boxes_, dialogs_, printer_});
    notepad_->show();
    ASSERT_TRUE(RunUntil([&] { return notepad_->get_mapped(); }));
  }
  void TearDown() override {
    // Its controls go before the window: it must not point at one of them.
    notepad_->unset_focus();
    notepad_.reset();
    test_support::Pump();
  }

  TempDir files_{"notepad-gtk"};
  FakeMessageBoxes boxes_;
  GtkFileDialogs dialogs_;
  GtkPrintService printer_;
  std::unique_ptr<form14> notepad_;
};

TEST_F(NotepadGtkTest, PrintsTheTextWrappedToThePageOverAsManyPagesAsItNeeds) {
  std::string words;
  for (int i = 1; i <= 60; ++i) words += "word" + std::to_string(1000 + i) + " ";
  std::string text = "The first line of the notepad\r\n" + words + "\r\n";
  for (int i = 1; i <= 150; ++i) text += "line " + std::to_string(i) + "\r\n";
  text += "the last line";
  notepad_->Text1.SetText(text);

  const fs::path pdf = files_ / "printed.pdf";
  test_support::PrintDialogWatcher dialogs(pdf);
  notepad_->Command1.clicked();
  ASSERT_TRUE(RunUntil([&] { return ReadBytes(pdf).find("%%EOF") != std::string::npos; }, 30s));
  EXPECT_EQ(dialogs.opened(), 1);
  EXPECT_TRUE(boxes_.shown.empty());

  const std::string info = Output("pdfinfo '" + pdf.string() + "'");
  const auto pages_at = info.find("Pages:");
  ASSERT_NE(pages_at, std::string::npos) << info;
  EXPECT_GE(std::stoi(info.substr(pages_at + 6)), 3) << info;
  // Every word is on the paper: the long line wraps rather than running off.
  const std::string printed = Output("pdftotext -layout '" + pdf.string() + "' -");
  EXPECT_NE(printed.find("The first line of the notepad"), std::string::npos) << printed;
  EXPECT_NE(printed.find("the last line"), std::string::npos);
  EXPECT_NE(Collapsed(printed).find(Collapsed(words)), std::string::npos) << printed;
  for (int i = 1; i <= 150; ++i) EXPECT_NE(printed.find("line " + std::to_string(i) + "\n"), std::string::npos) << i;
}

TEST_F(NotepadGtkTest, ACancelledPrintDialogPrintsNothing) {
  notepad_->Text1.SetText("not printed");
  DialogWatcher cancel(GTK_TYPE_PRINT_UNIX_DIALOG, [](GtkWidget* dialog) {
    gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
    return true;
  });
  notepad_->Command1.clicked();
  EXPECT_EQ(cancel.answered(), 1);
  EXPECT_TRUE(boxes_.shown.empty());
  EXPECT_EQ(notepad_->Text1.Text(), "not printed");
}

TEST_F(NotepadGtkTest, TheFileChooserOffersTextDocumentsFirstAndOpensTheChosenFile) {
  const fs::path chosen = files_.Write("letter.txt", "Dear reader\r\nbye");
  std::vector<std::string> filters;
  std::string selected_filter;
  bool all_files_takes_a_name_without_a_dot = false;
  DialogWatcher open(GTK_TYPE_FILE_CHOOSER_DIALOG, [&](GtkWidget* dialog) {
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    if (filters.empty()) {
      GSList* list = gtk_file_chooser_list_filters(chooser);
      for (GSList* item = list; item; item = item->next)
        filters.push_back(gtk_file_filter_get_name(GTK_FILE_FILTER(item->data)));
      if (g_slist_length(list) == 2) {
        GtkFileFilterInfo info{};
        info.contains = GTK_FILE_FILTER_DISPLAY_NAME;
        info.display_name = "README";
        all_files_takes_a_name_without_a_dot = gtk_file_filter_filter(GTK_FILE_FILTER(list->next->data), &info);
      }
      g_slist_free(list);
      if (GtkFileFilter* current = gtk_file_chooser_get_filter(chooser))
        selected_filter = gtk_file_filter_get_name(current);
      gtk_file_chooser_set_filename(chooser, chosen.c_str());
    }
    // The folder loads in the background; answer once the file is picked.
    gchar* picked = gtk_file_chooser_get_filename(chooser);
    const bool ready = picked && chosen == picked;
    g_free(picked);
    if (ready) gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
    return ready;
  });
  notepad_->mnuFileOpen.activate();
  EXPECT_EQ(open.answered(), 1);
  EXPECT_EQ(filters, (std::vector<std::string>{"Text Documents (*.txt)", "All Files (*.*)"}));
  EXPECT_EQ(selected_filter, "Text Documents (*.txt)");
  EXPECT_TRUE(all_files_takes_a_name_without_a_dot);
  EXPECT_EQ(notepad_->Text1.Text(), "Dear reader\r\nbye");
  EXPECT_EQ(notepad_->get_title(), "Notepad - letter.txt");
}

TEST_F(NotepadGtkTest, TheSaveDialogWritesTheNamedFileAndCancelWritesNothing) {
  notepad_->Text1.SetText("saved text");
  // Types the name into the dialog, and answers once the dialog has taken
  // the folder in.
  const auto save_as = [&](const char* name, int response) {
    return [this, name, response, named = false](GtkWidget* dialog) mutable {
      GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
      if (!named) {
        gtk_file_chooser_set_current_folder(chooser, files_.path().c_str());
        gtk_file_chooser_set_current_name(chooser, name);
        named = true;
      }
      gchar* picked = gtk_file_chooser_get_filename(chooser);
      const bool ready = picked && files_ / name == picked;
      g_free(picked);
      if (ready) gtk_dialog_response(GTK_DIALOG(dialog), response);
      return ready;
    };
  };
  {
    DialogWatcher cancel(GTK_TYPE_FILE_CHOOSER_DIALOG, save_as("cancelled.txt", GTK_RESPONSE_CANCEL));
    notepad_->mnuFileSave.activate();
    EXPECT_EQ(cancel.answered(), 1);
  }
  EXPECT_FALSE(fs::exists(files_ / "cancelled.txt"));
  EXPECT_EQ(notepad_->get_title(), "Notepad");
  {
    DialogWatcher save(GTK_TYPE_FILE_CHOOSER_DIALOG, save_as("saved.txt", GTK_RESPONSE_ACCEPT));
    notepad_->mnuFileSave.activate();
    EXPECT_EQ(save.answered(), 1);
  }
  EXPECT_EQ(ReadBytes(files_ / "saved.txt"), "saved text\r\n");
  EXPECT_EQ(notepad_->get_title(), "Notepad - saved.txt");
  EXPECT_TRUE(boxes_.shown.empty());
}

// A user who knows the path types it at once when the dialog opens: the
// "/" opens the location box, which takes the rest of the keys before it
// has come into view, and Enter opens the file.
TEST_F(NotepadGtkTest, APathTypedAtOnceIntoTheOpenDialogOpensThatFile) {
  const fs::path letter = files_.Write("typed/letter.txt", "Typed at once");
  std::vector<test_support::Key> keys;
  for (gunichar c : Glib::ustring(letter.string())) keys.push_back({gdk_unicode_to_keyval(c)});
  keys.push_back({GDK_KEY_Return});
  DialogWatcher open(GTK_TYPE_FILE_CHOOSER_DIALOG, [&, typed = false, looks = 0](GtkWidget* dialog) mutable {
    if (!typed) {
      test_support::PressKeys(*Glib::wrap(dialog), keys);
      typed = true;
      return false;
    }
    // A dialog the keys left open is cancelled, so that the case ends.
    if (++looks < 100) return false;
    gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
    return true;
  });
  notepad_->mnuFileOpen.activate();
  EXPECT_EQ(notepad_->Text1.Text(), "Typed at once");
  EXPECT_EQ(notepad_->get_title(), "Notepad - letter.txt");
  EXPECT_TRUE(boxes_.shown.empty());
}

// Open a file, edit it, Save, type its name and press Enter: the file
// opened is the one written, not a new one in the folder the program
// started in; the next Open starts in that folder too.
TEST_F(NotepadGtkTest, SaveAfterOpenStartsOnTheOpenedFileAndTheNextOpenInItsFolder) {
  const fs::path start = files_ / "start";
  fs::create_directories(start);
  const fs::path letter = files_.Write("letters/letter.txt", "Dear reader\r\n");
  char* started_in = ::getcwd(nullptr, 0);
  ASSERT_EQ(::chdir(start.c_str()), 0);
  {
    DialogWatcher open(GTK_TYPE_FILE_CHOOSER_DIALOG, [&](GtkWidget* dialog) {
      gtk_file_chooser_set_filename(GTK_FILE_CHOOSER(dialog), letter.c_str());
      gchar* picked = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog));
      const bool ready = picked && letter == picked;
      g_free(picked);
      if (ready) gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
      return ready;
    });
    notepad_->mnuFileOpen.activate();
  }
  ASSERT_EQ(notepad_->get_title(), "Notepad - letter.txt");
  notepad_->Text1.view().grab_focus();
  test_support::PressKey(*notepad_, GDK_KEY_End, Gdk::CONTROL_MASK);
  test_support::PressKey(*notepad_, GDK_KEY_exclam);

  std::string offered_name;
  {
    DialogWatcher save(GTK_TYPE_FILE_CHOOSER_DIALOG, [&](GtkWidget* dialog) {
      GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
      if (offered_name.empty()) {
        gchar* name = gtk_file_chooser_get_current_name(chooser);
        offered_name = name ? name : "(none)";
        g_free(name);
        gtk_file_chooser_set_current_name(chooser, "letter.txt");
      }
      gchar* picked = gtk_file_chooser_get_filename(chooser);
      const bool ready = picked && fs::path(picked).filename() == "letter.txt";
      g_free(picked);
      if (ready) gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
      return ready;
    });
    // The chooser asks before it replaces the file: the user says yes.
    DialogWatcher replace(GTK_TYPE_MESSAGE_DIALOG, [](GtkWidget* dialog) {
      gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
      return true;
    });
    notepad_->mnuFileSave.activate();
  }
  EXPECT_EQ(offered_name, "letter.txt");
  EXPECT_EQ(ReadBytes(letter), "Dear reader!\r\n");
  EXPECT_FALSE(fs::exists(start / "letter.txt"));

  std::string open_folder;
  {
    // The chooser takes a folder in after it is shown; one that shows none
    // (its recent files) is given a while before the answer.
    DialogWatcher open(GTK_TYPE_FILE_CHOOSER_DIALOG, [&, looks = 0](GtkWidget* dialog) mutable {
      gchar* folder = gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(dialog));
      open_folder = folder ? folder : "(none)";
      g_free(folder);
      if (!folder && ++looks < 100) return false;
      gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
      return true;
    });
    notepad_->mnuFileOpen.activate();
  }
  EXPECT_EQ(open_folder, letter.parent_path().string());
  EXPECT_EQ(::chdir(started_in), 0);
  std::free(started_in);
  EXPECT_TRUE(boxes_.shown.empty());
}

}  // namespace
}  // namespace veloxa

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // GTK would print through the desktop portal when told to; the tests
  // answer GTK's own dialog, whatever the desktop has.
  ::unsetenv("GTK_USE_PORTAL");
  gdk_set_allowed_backends("x11");
  Gtk::Main kit(argc, argv);
  return RUN_ALL_TESTS();
}
