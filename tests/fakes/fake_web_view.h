// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A web view that loads nothing: it records the calls made on it and lets a
// test set what it reports and raise its events.
#include "web/web_view.h"

#include <gtkmm/drawingarea.h>

#include <string>
#include <vector>

namespace veloxa {

class FakeWebView : public WebView {
 public:
  FakeWebView();

  void Navigate(const std::string& address) override;
  bool GoBack() override;
  bool GoForward() override;
  void Stop() override { calls.push_back("Stop"); }
  void Refresh() override { calls.push_back("Refresh"); }
  std::string LocationURL() const override { return location_url; }
  const std::string& LocationName() const override { return location_name; }
  bool Busy() const override { return busy; }
  void SetFocus() override;
  Gtk::Widget& widget() override { return area_; }
  void Find(const std::string& text) override { calls.push_back("Find " + text); }
  void FindNext() override { calls.push_back("FindNext"); }
  void FindPrevious() override { calls.push_back("FindPrevious"); }
  void EndFind() override { calls.push_back("EndFind"); }
  double Zoom() const override { return zoom; }
  void SetZoom(double level) override { zoom = level; }

  // A finished load of `url` titled `title`, as the engine reports it.
  void Finish(const std::string& url, const std::string& title = "");
  // The page's title, or its address when it has none, changes to `name`;
  // reported only when it differs, as the engine does.
  void ChangeTitle(const std::string& name);

  std::vector<std::string> calls;
  std::vector<std::string> navigated;
  std::string location_url;
  std::string location_name;
  bool can_go_back = false;
  bool can_go_forward = false;
  double zoom = 1;
  bool busy = false;

 private:
  Gtk::DrawingArea area_;
};

}  // namespace veloxa
