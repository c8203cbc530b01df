// SPDX-License-Identifier: GPL-3.0-or-later
#include "fakes/fake_web_view.h"

namespace veloxa {

FakeWebView::FakeWebView() {
  area_.set_can_focus(true);
  area_.get_accessible()->set_name("Web page");
}

void FakeWebView::Navigate(const std::string& address) {
  calls.push_back("Navigate " + address);
  navigated.push_back(address);
}

bool FakeWebView::GoBack() {
  calls.push_back("GoBack");
  return can_go_back;
}

bool FakeWebView::GoForward() {
  calls.push_back("GoForward");
  return can_go_forward;
}

void FakeWebView::SetFocus() {
  calls.push_back("SetFocus");
  area_.grab_focus();
}

void FakeWebView::Finish(const std::string& url, const std::string& title) {
  location_url = url;
  ChangeTitle(title);
  signal_document_complete.emit();
}

void FakeWebView::ChangeTitle(const std::string& name) {
  if (name == location_name) return;
  location_name = name;
  signal_title_change.emit(location_name);
}

}  // namespace veloxa
