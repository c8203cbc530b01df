// SPDX-License-Identifier: GPL-3.0-or-later
// The maker-site window: the web site, and the sign-in page behind the
// password whose hash the settings hold (by default "amber meadow").
#include "form1_fixture.h"
#include "support/twip_box.h"
#include "support/user_input.h"

#include <gmock/gmock.h>
#include <gtkmm/entry.h>
#include <sodium.h>

#include <cstring>
#include <sstream>

namespace veloxa {
namespace {

using test_support::PlaceIn;
using test_support::PressKey;
using test_support::TwipBox;
using ::testing::HasSubstr;

constexpr const char* kPassword = "amber meadow";

class Form11Test : public BrowserTest {
 protected:
  Form11& Open(Form1& form) {
    test_support::Go(form, "Corvane");
    Form11& site = *windows.Instance<Form11>();
    // It opens with the keyboard, as the user's keys find it.
    PumpUntil([&] { return site.has_toplevel_focus(); });
    return site;
  }
  void SignIn(Form11& site, const std::string& password) {
    site.MultiPage1.set_current_page(1);
    site.TextBox1.set_text(password);
    site.CommandButton2.clicked();
  }
};

TEST_F(Form11Test, CorvaneOpensItOnTheWebSitePageAndLeavesTheAddress) {
  Form1& form = Start();
  web.navigated.clear();
  Form11& site = Open(form);
  EXPECT_TRUE(site.get_visible());
  EXPECT_EQ(site.get_title(), "Corvane");
  EXPECT_EQ(site.MultiPage1.get_current_page(), 0);
  EXPECT_EQ(site.MultiPage1.get_tab_label_text(site.Page1), "Web Site");
  EXPECT_EQ(site.MultiPage1.get_tab_label_text(site.Page2), "Sign In");
  EXPECT_EQ(site.get_focus(), &site.MultiPage1);
  EXPECT_EQ(site.TextBox1.get_text(), "");
  EXPECT_EQ(form.Combo1.get_entry()->get_text(), "Corvane");
  EXPECT_TRUE(web.navigated.empty());
}

TEST_F(Form11Test, GoOpensTheMakersSiteWhateverThePasswordBoxHolds) {
  Form1& form = Start();
  Form11& site = Open(form);
  site.TextBox1.set_text("wrong");
  site.CommandButton1.clicked();
  EXPECT_FALSE(site.get_visible());
  EXPECT_EQ(web.navigated.back(), settings.urls.MakerSite);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(Form11Test, TheRightPasswordOpensTheSignInPageAndStaysInTheBox) {
  Form1& form = Start();
  Form11& site = Open(form);
  SignIn(site, kPassword);
  EXPECT_FALSE(site.get_visible());
  EXPECT_EQ(web.navigated.back(), settings.urls.MakerSignInPage);
  EXPECT_TRUE(web.navigated.back().ends_with("/tlc.html"));
  EXPECT_TRUE(boxes.shown.empty());

  // The keyword shows it again as it was left: on Sign In, the password
  // still there, each character shown as a star.
  EXPECT_EQ(&Open(form), &site);
  EXPECT_TRUE(site.get_visible());
  EXPECT_EQ(site.MultiPage1.get_current_page(), 1);
  EXPECT_EQ(site.TextBox1.get_text(), kPassword);
  EXPECT_EQ(site.TextBox1.get_layout()->get_text(), std::string(std::strlen(kPassword), '*'));
}

TEST_F(Form11Test, AWrongPasswordIsRefusedAndTheBoxEmptiedOnceTheMessageIsDismissed) {
  const char* wrong[] = {"Amber meadow", "amber meadoW", "amber meadow ", " amber meadow", "amber  meadow", ""};
  Form1& form = Start();
  Form11& site = Open(form);
  for (const char* password : wrong) {
    SCOPED_TRACE(std::string("\"") + password + "\"");
    boxes.shown.clear();
    web.navigated.clear();
    std::string while_open;
    boxes.while_open = [&] { while_open = site.TextBox1.get_text(); };
    SignIn(site, password);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Invalid Password!");
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Warning);
    EXPECT_EQ(boxes.shown[0].title, "Veloxa 5.0");
    EXPECT_EQ(while_open, password);
    EXPECT_EQ(site.TextBox1.get_text(), "");
    EXPECT_TRUE(site.get_visible());
    EXPECT_EQ(site.MultiPage1.get_current_page(), 1);
    EXPECT_TRUE(web.navigated.empty());
  }
}

TEST_F(Form11Test, EnterOnTheSignInPageSignsInAndOnTheWebSitePageDoesNot) {
  Form1& form = Start();
  Form11& site = Open(form);
  site.MultiPage1.set_current_page(1);
  site.TextBox1.grab_focus();
  site.TextBox1.set_text("nope");
  PressKey(site, GDK_KEY_Return);
  PumpUntil([&] { return !boxes.shown.empty(); });
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "Invalid Password!");

  // Back on Web Site with its tab focused, Enter signs nobody in.
  site.MultiPage1.set_current_page(0);
  site.MultiPage1.grab_focus();
  PressKey(site, GDK_KEY_Return);
  test_support::RunUntil([] { return false; }, std::chrono::milliseconds(400));
  EXPECT_EQ(boxes.shown.size(), 1u);

  // And Sign In is Enter's button again once its page is shown.
  site.MultiPage1.set_current_page(1);
  site.TextBox1.grab_focus();
  site.TextBox1.set_text(kPassword);
  PressKey(site, GDK_KEY_Return);
  PumpUntil([&] { return !site.get_visible(); });
  EXPECT_EQ(web.navigated.back(), settings.urls.MakerSignInPage);
}

// A stored hash the program cannot use: one damaged, and one of the typed
// password with more passes than a sign-in may take. Neither lets the
// default password or the hashed one in; the first refusal says why.
TEST_F(Form11Test, AStoredHashThatCannotBeUsedRefusesEveryPasswordAndSaysWhyOnce) {
  char costly[crypto_pwhash_STRBYTES];
  ASSERT_EQ(crypto_pwhash_str(costly, kPassword, std::strlen(kPassword), 5, 8 * 1024), 0);
  const std::string hashes[] = {"$argon2id$v=19$m=65536,t=2,p=1$abc", costly};
  test_support::TempDir dir;
  Form1& form = Start();
  for (const std::string& hash : hashes) {
    SCOPED_TRACE(hash);
    const auto file = dir.Write("veloxa.ini", "[SignIn]\nSignInPasswordHash=" + hash + "\n");
    std::ostringstream errors;
    settings = LoadSettings(file, errors);
    boxes.shown.clear();
    web.navigated.clear();
    Form11& site = Open(form);
    std::vector<std::string> refused;
    boxes.while_open = [&] { refused.push_back(site.TextBox1.get_text()); };
    site.MultiPage1.set_current_page(1);
    site.TextBox1.grab_focus();
    test_support::TypeText(site, kPassword);
    PressKey(site, GDK_KEY_Return);
    PumpUntil([&] { return !boxes.shown.empty(); });
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_THAT(boxes.shown[0].text, HasSubstr("cannot be read"));
    EXPECT_THAT(boxes.shown[0].text, HasSubstr(file.string() + ":2"));
    EXPECT_THAT(boxes.shown[0].text, HasSubstr("veloxa --set-sign-in-password"));
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Warning);
    EXPECT_EQ(site.TextBox1.get_text(), "");

    // Tried again, by Enter and by a click: the plain refusal.
    test_support::TypeText(site, kPassword);
    PressKey(site, GDK_KEY_Return);
    PumpUntil([&] { return boxes.shown.size() == 2; });
    test_support::TypeText(site, kPassword);
    test_support::Click(site.CommandButton2, 10, 10);
    PumpUntil([&] { return boxes.shown.size() == 3; });
    ASSERT_EQ(boxes.shown.size(), 3u);
    EXPECT_EQ(boxes.shown[1].text, "Invalid Password!");
    EXPECT_EQ(boxes.shown[2].text, "Invalid Password!");
    EXPECT_THAT(refused, ::testing::Each(std::string(kPassword)));
    EXPECT_TRUE(site.get_visible());
    EXPECT_EQ(site.TextBox1.get_text(), "");
    EXPECT_TRUE(web.navigated.empty());
    test_support::PressCloseBox(site);
    Pump();
  }
}

TEST_F(Form11Test, TabGoesFromThePasswordBoxToSignIn) {
  Form1& form = Start();
  Form11& site = Open(form);
  site.MultiPage1.set_current_page(1);
  site.TextBox1.grab_focus();
  PressKey(site, GDK_KEY_Tab);
  PumpUntil([&] { return site.get_focus() != &site.TextBox1; });
  EXPECT_EQ(site.get_focus(), &site.CommandButton2);
}

TEST_F(Form11Test, TheCloseBoxDestroysItAndTheNextKeywordStartsOnWebSite) {
  Form1& form = Start();
  Form11& site = Open(form);
  site.MultiPage1.set_current_page(1);
  site.TextBox1.set_text("half typed");
  test_support::PressCloseBox(site);
  Pump();
  EXPECT_EQ(windows.Instance<Form11>(), nullptr);
  Form11& fresh = Open(form);
  EXPECT_EQ(fresh.MultiPage1.get_current_page(), 0);
  EXPECT_EQ(fresh.TextBox1.get_text(), "");
}

TEST_F(Form11Test, PagesAndControlsHaveTheirPlacesAndSizesAndTheirCaptionsFit) {
  Form1& form = Start();
  Form11& site = Open(form);
  PumpUntil([&] { return site.CommandButton1.get_mapped(); });
  EXPECT_EQ(site.get_allocated_width(), TwipsToPixels(2505));
  EXPECT_EQ(site.get_allocated_height(), TwipsToPixels(1425));
  EXPECT_EQ(PlaceIn(site.MultiPage1, site), TwipBox(0, 0, 2520, 1440));
  EXPECT_EQ(PlaceIn(site.Page1, site.MultiPage1), TwipBox(30, 315, 2460, 1095));
  EXPECT_EQ(PlaceIn(site.CommandButton1, site.Page1), TwipBox(240, 240, 2040, 600));
  site.MultiPage1.set_current_page(1);
  PumpUntil([&] { return site.TextBox1.get_mapped(); });
  EXPECT_EQ(PlaceIn(site.Page2, site.MultiPage1), TwipBox(30, 315, 2460, 1095));
  EXPECT_EQ(PlaceIn(site.TextBox1, site.Page2), TwipBox(120, 120, 2160, 315));
  EXPECT_EQ(PlaceIn(site.CommandButton2, site.Page2), TwipBox(240, 480, 1920, 480));
  for (Gtk::Button* button : {&site.CommandButton1, &site.CommandButton2})
    EXPECT_TRUE(test_support::CaptionFits(*dynamic_cast<Gtk::Label*>(button->get_child()))) << button->get_label();
  for (Gtk::Widget* page : {&site.Page1, &site.Page2})
    EXPECT_TRUE(test_support::CaptionFits(*dynamic_cast<Gtk::Label*>(site.MultiPage1.get_tab_label(*page))));
}

}  // namespace
}  // namespace veloxa
