// SPDX-License-Identifier: GPL-3.0-or-later
// The window registry on windows of its own: each window exists at most
// once, is made and loaded when first asked for, keeps its contents while
// hidden, starts afresh after it is closed, may refuse its close box, and
// goes at the end in the reverse of the order the windows were made.
#include "registry/window_registry.h"

#include "support/run_until.h"
#include "support/user_input.h"

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/fixed.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace veloxa {
namespace {

using test_support::Click;
using test_support::PressCloseBox;
using test_support::Pump;
using Log = std::vector<std::string>;

// A window that notes its steps, with a text box whose contents show
// whether it is the same window as before, and a button. Each kind of
// window has a place of its own on the screen, so that a click reaches it.
class NotedWindow : public Form {
 public:
  NotedWindow(std::string name, int left, Log& log, WindowRegistry& windows)
      : windows_(windows), name_(std::move(name)), log_(log) {
    set_title(name_);
    move(left, 0);
    controls_.put(Text1, 0, 0);
    controls_.put(Command1, 0, 40);
    add(controls_);
    controls_.show_all();
    Command1.signal_clicked().connect(sigc::mem_fun(*this, &NotedWindow::Command1_Click));
  }
  ~NotedWindow() override { Note("destroyed"); }

  void Form_Load() override { Note("loaded"); }
  void Form_Unload() override { Note("unloaded"); }

  Gtk::Entry Text1;
  Gtk::Button Command1{"Exit"};

 protected:
  virtual void Command1_Click() = 0;
  void Note(const std::string& step) { log_.push_back(name_ + " " + step); }

  WindowRegistry& windows_;

 private:
  std::string name_;
  Log& log_;
  Gtk::Fixed controls_;
};

// Its Exit ends the program; its close box ends it after its unload steps.
class MainWindow : public NotedWindow {
 public:
  using NotedWindow::NotedWindow;
  void Form_Unload() override {
    NotedWindow::Form_Unload();
    windows_.EndProgram();
  }

 private:
  void Command1_Click() override { windows_.EndProgram(); }
};

// Its Exit unloads it, and its handler goes on with the window after that.
class SideWindow : public NotedWindow {
 public:
  using NotedWindow::NotedWindow;

 private:
  void Command1_Click() override {
    windows_.Unload<SideWindow>();
    Note("clicked " + Text1.get_text());
  }
};

// Its Exit hides it.
class OtherWindow : public NotedWindow {
 public:
  using NotedWindow::NotedWindow;

 private:
  void Command1_Click() override { hide(); }
};

// Refuses the close box while its work runs; its button ends the work.
class BusyWindow : public NotedWindow {
 public:
  using NotedWindow::NotedWindow;

 private:
  void Command1_Click() override { busy_ = false; }
  bool on_delete_event(GdkEventAny* event) override { return busy_ || NotedWindow::on_delete_event(event); }

  bool busy_ = true;
};

// A window the program does not define.
class UndefinedWindow : public Form {};

class WindowRegistryTest : public testing::Test {
 protected:
  void SetUp() override {
    windows = std::make_unique<WindowRegistry>([this] { ++quits; });
    Define<MainWindow>("Main", 0);
    Define<SideWindow>("Side", 300);
    Define<OtherWindow>("Other", 600);
    Define<BusyWindow>("Busy", 900);
  }
  void TearDown() override {
    windows.reset();
    Pump();
  }

  template <class T>
  void Define(const char* name, int left) {
    windows->Define<T>([this, name, left] { return std::make_unique<T>(name, left, log, *windows); });
  }
  // The steps noted since the last call.
  Log Steps() { return std::exchange(log, {}); }

  Log log;
  int quits = 0;
  std::unique_ptr<WindowRegistry> windows;
};

TEST_F(WindowRegistryTest, AWindowIsMadeAndLoadedOnceWhenFirstAskedFor) {
  EXPECT_EQ(windows->Instance<SideWindow>(), nullptr);
  SideWindow* loaded = windows->Load<SideWindow>();
  ASSERT_NE(loaded, nullptr);
  EXPECT_FALSE(loaded->get_visible());
  EXPECT_EQ(Steps(), Log{"Side loaded"});

  SideWindow* shown = windows->Show<SideWindow>();
  EXPECT_EQ(shown, loaded);
  EXPECT_TRUE(shown->get_visible());
  EXPECT_EQ(windows->Show<SideWindow>(), loaded);
  EXPECT_EQ(windows->Load<SideWindow>(), loaded);
  EXPECT_EQ(windows->Instance<SideWindow>(), loaded);
  EXPECT_EQ(Steps(), Log{});

  OtherWindow* other = windows->Show<OtherWindow>();
  ASSERT_NE(other, nullptr);
  EXPECT_NE(static_cast<Form*>(other), static_cast<Form*>(loaded));
  EXPECT_EQ(Steps(), Log{"Other loaded"});
}

TEST_F(WindowRegistryTest, AWindowTheProgramDoesNotDefineOpensNothing) {
  EXPECT_EQ(windows->Show<UndefinedWindow>(), nullptr);
  EXPECT_EQ(windows->Load<UndefinedWindow>(), nullptr);
  EXPECT_EQ(windows->Instance<UndefinedWindow>(), nullptr);
  windows->Unload<UndefinedWindow>();
  windows->Define(KeyOf<SideWindow>(), nullptr);
  EXPECT_EQ(windows->Show<SideWindow>(), nullptr);
  Pump();
  EXPECT_EQ(Steps(), Log{});
}

TEST_F(WindowRegistryTest, AHiddenWindowKeepsItsContentsAndIsShownAgainAsItWas) {
  OtherWindow* other = windows->Show<OtherWindow>();
  other->Text1.set_text("kept");
  Pump();
  Click(other->Command1, 5, 5);
  EXPECT_FALSE(other->get_visible());
  EXPECT_EQ(windows->Instance<OtherWindow>(), other);

  EXPECT_EQ(windows->Show<OtherWindow>(), other);
  EXPECT_TRUE(other->get_visible());
  EXPECT_EQ(other->Text1.get_text(), "kept");
  EXPECT_EQ(Steps(), Log{"Other loaded"});
}

TEST_F(WindowRegistryTest, TheCloseBoxUnloadsTheWindowAndTheNextUseMakesAFreshOne) {
  SideWindow* side = windows->Show<SideWindow>();
  side->Text1.set_text("typed");
  Pump();
  Steps();

  PressCloseBox(*side);
  EXPECT_EQ(windows->Instance<SideWindow>(), nullptr);
  Pump();
  EXPECT_EQ(Steps(), (Log{"Side unloaded", "Side destroyed"}));

  SideWindow* fresh = windows->Show<SideWindow>();
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(fresh->get_visible());
  EXPECT_EQ(fresh->Text1.get_text(), "");
  EXPECT_EQ(Steps(), Log{"Side loaded"});
}

TEST_F(WindowRegistryTest, AWindowThatUnloadsItselfSkipsItsUnloadStepsAndGoesAfterItsHandler) {
  SideWindow* side = windows->Show<SideWindow>();
  side->Text1.set_text("still here");
  Pump();
  Steps();

  Click(side->Command1, 5, 5);
  EXPECT_EQ(windows->Instance<SideWindow>(), nullptr);
  Pump();
  EXPECT_EQ(Steps(), (Log{"Side clicked still here", "Side destroyed"}));

  SideWindow* fresh = windows->Show<SideWindow>();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->Text1.get_text(), "");
  EXPECT_EQ(Steps(), Log{"Side loaded"});
}

TEST_F(WindowRegistryTest, AWindowThatRefusesItsCloseBoxStaysAsItWas) {
  BusyWindow* busy = windows->Show<BusyWindow>();
  busy->Text1.set_text("working");
  Pump();
  Steps();

  PressCloseBox(*busy);
  Pump();
  EXPECT_EQ(windows->Instance<BusyWindow>(), busy);
  EXPECT_TRUE(busy->get_visible());
  EXPECT_EQ(busy->Text1.get_text(), "working");
  EXPECT_EQ(Steps(), Log{});

  Click(busy->Command1, 5, 5);
  PressCloseBox(*busy);
  Pump();
  EXPECT_EQ(windows->Instance<BusyWindow>(), nullptr);
  EXPECT_EQ(Steps(), (Log{"Busy unloaded", "Busy destroyed"}));
}

TEST_F(WindowRegistryTest, EndingTheProgramRunsNoClosingStepsAndTheWindowsGoLastMadeFirst) {
  windows->Show<MainWindow>();
  windows->Show<SideWindow>();
  windows->Show<OtherWindow>();
  windows->Load<BusyWindow>();
  Pump();
  // Made again, the side window comes after the others.
  PressCloseBox(*windows->Instance<SideWindow>());
  Pump();
  windows->Show<SideWindow>();
  Pump();
  Steps();

  Click(windows->Instance<MainWindow>()->Command1, 5, 5);
  Pump();
  EXPECT_EQ(quits, 1);
  EXPECT_TRUE(windows->ended());
  EXPECT_EQ(Steps(), Log{});

  windows.reset();
  EXPECT_EQ(Steps(), (Log{"Side destroyed", "Busy destroyed", "Other destroyed", "Main destroyed"}));
}

TEST_F(WindowRegistryTest, AMainWindowThatEndsTheProgramAsItClosesStaysToTheEnd) {
  MainWindow* main = windows->Show<MainWindow>();
  windows->Show<OtherWindow>();
  Pump();
  Steps();

  PressCloseBox(*main);
  Pump();
  EXPECT_EQ(quits, 1);
  EXPECT_EQ(windows->Instance<MainWindow>(), main);
  EXPECT_EQ(Steps(), Log{"Main unloaded"});

  windows.reset();
  EXPECT_EQ(Steps(), (Log{"Other destroyed", "Main destroyed"}));
}

}  // namespace
}  // namespace veloxa
