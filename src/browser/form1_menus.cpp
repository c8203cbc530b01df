// SPDX-License-Identifier: GPL-3.0-or-later
#include "about/form2.h"
#include "browser/form1.h"
#include "dialogs/form4.h"
#include "tools/form14.h"

namespace veloxa {

namespace {
constexpr const char* kUsingText =
    "There's nothing to it.  Just type the Internet Address in the text box, and hit go!";
}  // namespace

void Form1::mnuFIleNotepad_Click() { windows().Show<form14>(); }

void Form1::mnuFilePrint_Click() {
  // The focused web view takes Ctrl+P as its own print command.
  WebBrowser1.SetFocus();
  // Chosen by its shortcut, the user's P is still down: a P typed now would
  // be lost in it. The keys go when the user lets go of it.
  GdkEvent* event = gtk_get_current_event();
  const bool by_key = event && event->type == GDK_KEY_PRESS;
  if (by_key) print_key_ = event->key.hardware_keycode;
  if (event) gdk_event_free(event);
  if (!by_key) PrintPage();
}

void Form1::PrintPage() {
  Status sent = services_.keys.SendKeyString("^p");
  if (!sent) services_.boxes.MsgBox(sent.error(), MsgIcon::Warning, kAppTitle, this);
}

void Form1::mnuFileExit_Click() { windows().EndProgram(); }

void Form1::mnuPrefInternet_Click() { windows().Show<Form4>(); }

void Form1::mnuHelpUsing_Click() { services_.boxes.MsgBox(kUsingText, MsgIcon::None, "Help", this); }

void Form1::mnuHelpAbout_Click() { windows().Show<Form2>(); }

}  // namespace veloxa
