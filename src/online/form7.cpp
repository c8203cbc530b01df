// SPDX-License-Identifier: GPL-3.0-or-later
#include "online/form7.h"

#include "core/key_string.h"
#include "online/aol_client.h"
#include "online/form6.h"

#include <algorithm>
#include <cmath>

namespace veloxa {

namespace {
constexpr const char* kNotSent = "The mail was not sent; its texts are kept.";

int PixelsToTwips(int pixels) { return static_cast<int>(std::lround(pixels * 1440.0 / ScreenDpi())); }

// The labels are sized to their text: at least their size in the layout,
// more where the font here sets the caption wider.
void PlaceLabel(TwipFixed& area, Gtk::Label& label, int left, int top, int width, int height) {
  label.set_xalign(0.0f);
  label.set_yalign(0.0f);
  area.Put(label, left, top, width, height);
  label.show();
  int minimum = 0, text_width = 0, text_height = 0;
  label.get_preferred_width(minimum, text_width);
  label.get_preferred_height(minimum, text_height);
  area.Place(label, left, top, std::max(width, PixelsToTwips(text_width)),
             std::max(height, PixelsToTwips(text_height)));
}
}  // namespace

Form7::Form7(Form7Services services) : services_(services) {
  set_title("Write Mail");
  SetBorder(Border::FixedToolWindow);
  SetClientArea(controls_, {TwipsToPixels(2700), TwipsToPixels(1890), TwipsToPixels(4950), TwipsToPixels(3885)});
  BuildLayout();

  Command1.signal_clicked().connect(sigc::mem_fun(*this, &Form7::Command1_Click));
  Command2.signal_clicked().connect(sigc::mem_fun(*this, &Form7::Command2_Click));
  Text2.signal_key_press_event().connect(sigc::mem_fun(*this, &Form7::Text2_KeyPress), false);
}

void Form7::BuildLayout() {
  PlaceLabel(controls_, Label1, 0, 0, 240, 195);
  controls_.Put(Text1, 0, 240, 1815, 495);
  PlaceLabel(controls_, Label2, 1920, 0, 585, 195);
  controls_.Put(Text2, 1920, 240, 2895, 285);
  PlaceLabel(controls_, Label3, 0, 840, 690, 195);
  controls_.Put(Text3, 0, 1080, 4935, 2295);
  controls_.Put(Command1, 3720, 3480, 1215, 375);
  controls_.Put(Command2, 120, 3480, 975, 375);
  Text1.view().get_accessible()->set_name("To");
  Text2.get_accessible()->set_name("Subject");
  Text3.view().get_accessible()->set_name("Message");

  SetDefaultButton(Command1);
  SetTabOrder(controls_, {&Text1, &Text2, &Text3, &Command1, &Command2});
  controls_.show_all();
}

bool Form7::on_delete_event(GdkEventAny* event) {
  if (sending_) {
    close_after_sending_ = true;
    return true;
  }
  return Form::on_delete_event(event);
}

void Form7::Form_Load() { services_.keys.MakeTopmost(*this); }

void Form7::Form_Unload() { services_.windows.Show<Form6>(); }

void Form7::Command1_Click() {
  if (sending_) return;
  sending_ = true;
  if (WriteMail()) {
    Text3.SetText("");
    Text2.set_text("");
    Text1.SetText("");
  }
  sending_ = false;
  if (close_after_sending_) close();
}

void Form7::Command2_Click() {
  hide();
  services_.windows.Show<Form6>();
}

// The entry itself sends on plain Enter and keypad Enter only; as in To
// and Message, Shift+Enter and every other Enter send too. A line break
// has no place in the subject: Ctrl+Enter does nothing.
bool Form7::Text2_KeyPress(GdkEventKey* event) {
  if (!IsEnter(event)) return false;
  if (!(event->state & GDK_CONTROL_MASK)) activate_default();
  return true;
}

// Opens a new mail in the client, fills it in and sends it. Every key goes
// to the client's windows alone, and the mail's own keys go in one call
// that waits: Send empties the boxes only once the client has taken all of
// them. A mail that cannot be typed whole is refused before the first key.
bool Form7::WriteMail() {
  const std::optional<std::string> mail = MailKeys();
  if (!mail) return false;
  Keystrokes& keys = services_.keys;
  auto client = ActivateClient(keys, services_.boxes, *this);
  if (!client) return false;
  if (!Send(*client, "{ENTER}") || !Send(*client, "X")) return false;
  // The mail window that Ctrl+M opens must be there for the keys after it.
  const TypedKeys opened = keys.SendKeyStringTo(*client, "^(m)", true);
  if (!opened.status) {
    services_.boxes.MsgBox(
        std::string(kNotSent) + " America Online did not open a new mail.\n\n" + opened.status.error(),
        MsgIcon::Warning, kAppTitle, this);
    return false;
  }
  const TypedKeys typed = keys.SendKeyStringTo(*client, *mail, true);
  if (typed.status) return true;
  // The count is of the keys that went out: a client that closed may not
  // have taken the last of them, so it is not said to have.
  services_.boxes.MsgBox(std::string(kNotSent) + " The typing stopped after " + std::to_string(typed.typed) +
                             " of its " + std::to_string(typed.total) + " keys.\n\n" + typed.status.error(),
                         MsgIcon::Warning, kAppTitle, this);
  return false;
}

// The keys of the mail in its new window: To, Subject and Message typed as
// they stand (every character the key-string notation would read as a key
// or a modifier escaped, a line break typed as Enter) and Ctrl+Enter. When
// a box holds a character that no key types, tells the user which and
// returns nullopt.
std::optional<std::string> Form7::MailKeys() {
  struct Part {
    const char* box;
    std::string text;
    const char* keys_after;
  };
  const Part parts[] = {{"To", Text1.Text(), "{TAB 2}"},
                        {"Subject", Text2.get_text().raw(), "{TAB}"},
                        {"Message", Text3.Text(), "^({ENTER})"}};
  std::string mail;
  for (const Part& part : parts) {
    const EscapedKeyString escaped = EscapeKeyString(part.text);
    if (escaped.untypable) {
      services_.boxes.MsgBox(std::string(kNotSent) + " The " + part.box + " box cannot be typed: its character " +
                                 std::to_string(escaped.untypable->position) + " is " + escaped.untypable->description +
                                 ".",
                             MsgIcon::Warning, kAppTitle, this);
      return std::nullopt;
    }
    mail += escaped.keys + part.keys_after;
  }
  return mail;
}

bool Form7::Send(const ClientProgram& client, const std::string& keys) {
  return SendToClient(services_.keys, client, services_.boxes, *this, keys, kNotSent);
}

}  // namespace veloxa
