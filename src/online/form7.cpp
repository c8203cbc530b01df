#include "online/form7.h"

#include "core/key_string.h"
#include "online/aol_client.h"
#include "online/form6.h"

namespace veloxa {

namespace {
constexpr int kClientLeft = 2700, kClientTop = 1890, kClientWidth = 4950, kClientHeight = 3885;
constexpr const char* kNotSent = "The mail was not sent; its texts are kept.";

void PlaceLabel(TwipFixed& area, Gtk::Label& label, int left, int top, int width, int height) {
  label.set_xalign(0.0f);
  label.set_yalign(0.0f);
  area.Put(label, left, top, width, height);
}
}  // namespace

Form7::Form7(Form7Services services) : services_(services) {
  set_title("Write Mail");
  set_resizable(false);
  set_skip_taskbar_hint(false);
  BuildLayout();

  Command1.signal_clicked().connect(sigc::mem_fun(*this, &Form7::Command1_Click));
  Command2.signal_clicked().connect(sigc::mem_fun(*this, &Form7::Command2_Click));
}

void Form7::BuildLayout() {
  add(controls_);
  PlaceLabel(controls_, Label1, 0, 0, 240, 195);
  controls_.Put(Text1, 0, 240, 1815, 495);
  PlaceLabel(controls_, Label2, 1920, 0, 585, 195);
  controls_.Put(Text2, 1920, 240, 2895, 285);
  PlaceLabel(controls_, Label3, 0, 840, 690, 195);
  controls_.Put(Text3, 0, 1080, 4935, 2295);
  controls_.Put(Command1, 3720, 3480, 1215, 375);
  controls_.Put(Command2, 120, 3480, 975, 375);
  controls_.set_size_request(TwipsToPixels(kClientWidth), TwipsToPixels(kClientHeight));
  Text1.view().get_accessible()->set_name("To");
  Text2.get_accessible()->set_name("Subject");
  Text3.view().get_accessible()->set_name("Message");

  Command1.set_can_default(true);
  set_default(Command1);
  Text2.set_activates_default(true);
  controls_.set_focus_chain({&Text1, &Text2, &Text3, &Command1, &Command2});
  controls_.show_all();
}

void Form7::on_realize() {
  set_gravity(Gdk::GRAVITY_STATIC);
  move(TwipsToPixels(kClientLeft), TwipsToPixels(kClientTop));
  Form::on_realize();
  get_window()->set_decorations(Gdk::DECOR_BORDER | Gdk::DECOR_TITLE | Gdk::DECOR_MENU);
  get_window()->set_functions(Gdk::FUNC_MOVE | Gdk::FUNC_CLOSE);
}

void Form7::on_show() {
  Form::on_show();
  set_default(Command1);
  Text1.view().grab_focus();
  // A window manager may keep the keyboard in the window the user worked
  // in last; a window that opens asks for it.
  present();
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

// Opens a new mail in the client, fills it in and sends it. The texts are
// typed as they stand: every character the key-string notation would read
// as a key or a modifier is escaped, and a line break is typed as Enter.
bool Form7::WriteMail() {
  Keystrokes& keys = services_.keys;
  if (!ActivateClient(keys, services_.boxes, *this)) return false;
  if (!Send("{ENTER}") || !Send("X")) return false;
  // The mail window that Ctrl+M opens must be there for the keys after it.
  const Status opened = keys.SendKeyString("^(m)", true);
  if (!opened) {
    services_.boxes.MsgBox(std::string(kNotSent) + " America Online did not open a new mail.\n\n" + opened.error(),
                           MsgIcon::Warning, kAppTitle, this);
    return false;
  }
  return Send(EscapeKeyString(Text1.Text())) && Send("{TAB 2}") && Send(EscapeKeyString(Text2.get_text().raw())) &&
         Send("{TAB}") && Send(EscapeKeyString(Text3.Text())) && Send("^({ENTER})");
}

bool Form7::Send(const std::string& keys) {
  return SendToClient(services_.keys, services_.boxes, *this, keys, kNotSent);
}

}  // namespace veloxa
