// SPDX-License-Identifier: GPL-3.0-or-later
// The address box's list under addresses of any length: each row shows the
// beginning of its address, and the whole address is what a pick opens.
#include "browser/address_history.h"
#include "form1_fixture.h"
#include "support/user_input.h"

#include <gtkmm/entry.h>

namespace veloxa {
namespace {

using test_support::ClickAddressListRow;
using test_support::OpenAddressList;
using test_support::PressKey;
using test_support::PressKeys;
using test_support::SettleInput;

// Longer than the address box's text holds (65535 characters), and alike
// for far more than a row shows: only their ends tell them apart.
std::string LongAddress(char end) { return "http://long.test/?q=" + std::string(70000, 'q') + end; }

// Addresses as a failure message can show them: "long a" for LongAddress('a').
std::vector<std::string> Named(const std::vector<std::string>& addresses) {
  std::vector<std::string> names;
  for (const std::string& address : addresses) {
    const bool long_one = address.size() == LongAddress('a').size() && address == LongAddress(address.back());
    names.push_back(long_one ? std::string("long ") + address.back() : address.substr(0, 40));
  }
  return names;
}

class Form1AddressListTest : public BrowserTest {
 protected:
  // Short and long addresses, one of them twice, as pages finish.
  Form1& StartWithHistory() {
    Form1& form = Start();
    // Maximized, as a window manager opens it: at its design size the
    // window ends before the address box's arrow.
    form.resize(1200, 900);
    PumpUntil([&] { return form.get_allocated_width() == 1200; });
    for (const std::string& address : addresses) web.Finish(address);
    web.navigated.clear();
    return form;
  }

  const std::vector<std::string> addresses{"http://short.test/", LongAddress('a'),     LongAddress('b'),
                                           LongAddress('a'),     "http://short.test/", LongAddress('c')};
};

TEST_F(Form1AddressListTest, EachRowShowsTheBeginningOfItsAddress) {
  Form1& form = StartWithHistory();
  const std::vector<std::string> rows = History(form);
  ASSERT_EQ(rows.size(), addresses.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (addresses[i].size() <= kHistoryRowLength) {
      EXPECT_EQ(rows[i], addresses[i]);
      continue;
    }
    EXPECT_EQ(rows[i], addresses[i].substr(0, kHistoryRowLength) + "...") << "row " << i;
  }
}

TEST_F(Form1AddressListTest, APickedRowOpensItsWholeAddress) {
  Form1& form = StartWithHistory();
  // Every row in turn, the list opened by a click on its arrow.
  for (std::size_t i = 0; i < addresses.size(); ++i) {
    ASSERT_TRUE(OpenAddressList(form)) << "row " << i;
    ClickAddressListRow(form, static_cast<int>(i));
    Pump();
    EXPECT_FALSE(form.address_list.shown());
    ASSERT_FALSE(web.navigated.empty()) << "row " << i;
    EXPECT_EQ(form.Combo1.get_entry()->get_text(), History(form)[i]);
  }
  EXPECT_EQ(Named(web.navigated), Named(addresses));

  // A click outside the list shuts it and opens nothing.
  ASSERT_TRUE(OpenAddressList(form));
  test_support::Click(web.widget(), 40, 40);
  EXPECT_TRUE(test_support::RunUntil([&] { return !form.address_list.shown(); }));
  EXPECT_EQ(web.navigated.size(), addresses.size());
}

TEST_F(Form1AddressListTest, TheKeyboardOpensTheListAndPicksFromIt) {
  Form1& form = StartWithHistory();
  form.Combo1.get_entry()->grab_focus();
  PressKey(form, GDK_KEY_Down, Gdk::MOD1_MASK);
  ASSERT_TRUE(test_support::RunUntil([&] { return form.address_list.shown(); }));
  PressKey(form.address_list.view(), GDK_KEY_Down);
  PressKey(form.address_list.view(), GDK_KEY_Down);
  PressKey(form.address_list.view(), GDK_KEY_Return);
  EXPECT_FALSE(form.address_list.shown());
  EXPECT_EQ(Named(web.navigated), Named({addresses[2]}));

  // Esc shuts it and opens nothing; End reaches the last row.
  PressKey(form, GDK_KEY_Down, Gdk::MOD1_MASK);
  ASSERT_TRUE(test_support::RunUntil([&] { return form.address_list.shown(); }));
  PressKey(form.address_list.view(), GDK_KEY_Escape);
  EXPECT_FALSE(form.address_list.shown());
  PressKey(form, GDK_KEY_Down, Gdk::MOD1_MASK);
  ASSERT_TRUE(test_support::RunUntil([&] { return form.address_list.shown(); }));
  PressKey(form.address_list.view(), GDK_KEY_End);
  PressKey(form.address_list.view(), GDK_KEY_Return);
  EXPECT_EQ(Named(web.navigated), Named({addresses[2], addresses[5]}));
}

// Alt+Down typed right after Esc, before the window has heard back from
// the X server about the list it shut: the list opens and stays open.
TEST_F(Form1AddressListTest, AListShutWithEscOpensAgainAtOnce) {
  Form1& form = StartWithHistory();
  form.Combo1.get_entry()->grab_focus();
  PressKey(form, GDK_KEY_Down, Gdk::MOD1_MASK);
  ASSERT_TRUE(test_support::RunUntil([&] { return form.address_list.shown(); }));
  PressKeys(form.address_list.view(), {{GDK_KEY_Escape}, {GDK_KEY_Down, Gdk::MOD1_MASK, &form}});
  SettleInput();
  ASSERT_TRUE(form.address_list.shown());
  PressKey(form.address_list.view(), GDK_KEY_End);
  PressKey(form.address_list.view(), GDK_KEY_Return);
  EXPECT_FALSE(form.address_list.shown());
  EXPECT_EQ(Named(web.navigated), Named({addresses[5]}));
}

TEST_F(Form1AddressListTest, GoAfterAPickOpensTheWholeAddressUntilTheTextIsEdited) {
  Form1& form = StartWithHistory();
  ASSERT_TRUE(OpenAddressList(form));
  ClickAddressListRow(form, 1);
  Pump();
  form.Combo1.get_entry()->grab_focus();
  // Go! shows itself pressed a moment before it clicks.
  PressKey(form, GDK_KEY_Return);
  PumpUntil([&] { return web.navigated.size() == 2; });
  form.mnuFileGoURL.activate();
  EXPECT_EQ(Named(web.navigated), Named({addresses[1], addresses[1], addresses[1]}));

  // The text typed over it is an address of its own.
  PressKey(form, GDK_KEY_End);
  PressKey(form, GDK_KEY_BackSpace);
  PressKey(form, GDK_KEY_Return);
  PumpUntil([&] { return web.navigated.size() == 4; });
  const std::string edited = History(form)[1].substr(0, History(form)[1].size() - 1);
  EXPECT_TRUE(web.navigated.back() == edited) << Named({web.navigated.back()})[0];
}

TEST_F(Form1AddressListTest, AfterClearHistoryNewRowsStillOpenTheirWholeAddresses) {
  Form1& form = StartWithHistory();
  Form4& options = *windows.Show<Form4>();
  options.Command4.clicked();
  EXPECT_TRUE(History(form).empty());
  // The same address as before the clearing, and a new one.
  web.Finish(LongAddress('a'));
  web.Finish(LongAddress('d'));
  for (int row : {0, 1}) {
    ASSERT_TRUE(OpenAddressList(form));
    ClickAddressListRow(form, row);
    Pump();
  }
  EXPECT_EQ(Named(web.navigated), (std::vector<std::string>{"long a", "long d"}));
}

}  // namespace
}  // namespace veloxa
