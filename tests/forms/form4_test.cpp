// The Internet Options dialog.
#include "form1_fixture.h"

#include <gtkmm/entry.h>

namespace veloxa {
namespace {

class Form4Test : public BrowserTest {
 protected:
  Form4& Open(Form1& form) {
    form.mnuPrefInternet.activate();
    Pump();
    return *windows.Instance<Form4>();
  }
  void Slide(Form4& options, int seconds) {
    options.Slider1.set_value(seconds);
    clock.Advance(16);
  }
};

TEST_F(Form4Test, OpensWithTheStoredHomePageAndTheSliderAtFive) {
  WriteBytes(HomePageFile(), "http://stored/\r\n");
  Form1& form = Start();
  Form4& options = Open(form);
  EXPECT_TRUE(options.get_visible());
  EXPECT_EQ(options.get_title(), "Internet Options...");
  EXPECT_EQ(options.Text1.get_text(), "http://stored/");
  EXPECT_EQ(options.Text2.get_text(), "5");
  EXPECT_FALSE(options.Text2.get_sensitive());
  EXPECT_EQ(options.get_focus(), &options.Command1);
}

TEST_F(Form4Test, OkWritesTheHomePageAndSetsTheReloadInterval) {
  Form1& form = Start();
  for (int seconds : {5, 17, 30}) {
    SCOPED_TRACE(seconds);
    Form4& options = Open(form);
    options.Text1.set_text("http://home/ " + std::to_string(seconds));
    Slide(options, seconds);
    EXPECT_EQ(options.Text2.get_text(), std::to_string(seconds));
    options.Command5.clicked();
    EXPECT_FALSE(options.get_visible());
    EXPECT_EQ(form.Timer2.Interval(), seconds * 1000);
    EXPECT_FALSE(form.Timer2.Enabled());
    EXPECT_EQ(ReadBytes(HomePageFile()), "http://home/ " + std::to_string(seconds) + "\r\n");
  }
  Tick();
  EXPECT_EQ(form.Label1.get_text(), "http://home/ 30");
}

TEST_F(Form4Test, OkWithAnEmptyHomePageWritesAnEmptyLine) {
  Form1& form = Start();
  Form4& options = Open(form);
  options.Text1.set_text("");
  options.Command5.clicked();
  EXPECT_EQ(ReadBytes(HomePageFile()), "\r\n");
}

TEST_F(Form4Test, CancelAndEscapeWriteNothingAndKeepTheEdit) {
  WriteBytes(HomePageFile(), "http://stored/\r\n");
  Form1& form = Start();
  Form4& options = Open(form);
  options.Text1.set_text("http://edited/");
  options.Command6.clicked();
  EXPECT_FALSE(options.get_visible());
  EXPECT_EQ(ReadBytes(HomePageFile()), "http://stored/\r\n");
  EXPECT_EQ(Open(form).Text1.get_text(), "http://edited/");

  GdkEventKey escape{};
  escape.type = GDK_KEY_PRESS;
  escape.window = options.get_window()->gobj();
  escape.keyval = GDK_KEY_Escape;
  options.event(reinterpret_cast<GdkEvent*>(&escape));
  EXPECT_FALSE(options.get_visible());
  EXPECT_EQ(form.Timer2.Interval(), 0);
}

TEST_F(Form4Test, UseButtonsChangeOnlyTheBox) {
  Form1& form = Start();
  web.location_url = "http://current/";
  Form4& options = Open(form);
  options.Command1.clicked();
  EXPECT_EQ(options.Text1.get_text(), "http://current/");
  options.Command2.clicked();
  EXPECT_EQ(options.Text1.get_text(), settings.urls.MakerSite);
  options.Command3.clicked();
  EXPECT_EQ(options.Text1.get_text(), "about:blank");
  EXPECT_FALSE(std::filesystem::exists(HomePageFile()));
}

TEST_F(Form4Test, ClearHistoryTakesEffectAtOnceEvenAfterCancel) {
  Form1& form = Start();
  web.Finish("http://a/");
  web.Finish("http://b/");
  form.Combo1.get_entry()->set_text("typed");
  Form4& options = Open(form);
  options.Command4.clicked();
  options.Command6.clicked();
  EXPECT_TRUE(History(form).empty());
  EXPECT_EQ(form.Combo1.get_entry()->get_text(), "typed");
}

TEST_F(Form4Test, CloseBoxDestroysAndTheNextOpeningStartsFromTheLayout) {
  WriteBytes(HomePageFile(), "http://stored/\r\n");
  Form1& form = Start();
  Form4& options = Open(form);
  Slide(options, 20);
  GdkEventAny close{GDK_DELETE, options.get_window()->gobj(), TRUE};
  options.event(reinterpret_cast<GdkEvent*>(&close));
  Pump();
  EXPECT_EQ(windows.Instance<Form4>(), nullptr);
  Form4& fresh = Open(form);
  EXPECT_EQ(fresh.Text1.get_text(), "http://");
  EXPECT_EQ(fresh.Slider1.get_value(), 5);
  EXPECT_EQ(fresh.Text2.get_text(), "5");
}

}  // namespace
}  // namespace veloxa
