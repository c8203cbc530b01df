// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The browser control as the windows see it: a handful of methods, two
// properties, placement in twips and four events, and finding text in the
// page and zooming it. WebKitView is the real one; tests use a fake that
// records calls and raises events.
#include <gtkmm/widget.h>
#include <sigc++/signal.h>

#include <cstdint>
#include <string>

namespace veloxa {

class TwipFixed;

class WebView {
 public:
  virtual ~WebView() = default;
  WebView(const WebView&) = delete;
  WebView& operator=(const WebView&) = delete;

  // Each returns at once; loading goes on by itself.
  virtual void Navigate(const std::string& address) = 0;
  // False when there is no page in that direction.
  virtual bool GoBack() = 0;
  virtual bool GoForward() = 0;
  virtual void Stop() = 0;
  virtual void Refresh() = 0;

  virtual std::string LocationURL() const = 0;
  // The page's title; kept by the view, not copied, since a page without
  // one gives its address, which may be megabytes.
  virtual const std::string& LocationName() const = 0;

  // A page is loading.
  virtual bool Busy() const = 0;
  // Downloads saving now; Stop asks before cancelling them. A view that
  // saves nothing has none.
  virtual int RunningDownloads() const { return 0; }
  virtual void CancelDownloads() {}
  // A click on a status text the view gave: a saved download's opens the
  // file; any other opens nothing.
  virtual void OpenStatusText(const std::string&) {}

  virtual void SetFocus() = 0;
  virtual Gtk::Widget& widget() = 0;

  // Finding text in the page, whatever its letter case: every match is
  // highlighted, and the one found selected and shown in a colour of its
  // own until EndFind; each search wraps at the end
  // of the page. FindNext and FindPrevious go on from the selected match.
  // The count of matches, 0 when there is none and one more than
  // kMostMatchesCounted when there are more, comes later, by
  // signal_find_result.
  virtual void Find(const std::string& text) = 0;
  virtual void FindNext() = 0;
  virtual void FindPrevious() = 0;
  // Takes the highlights off.
  virtual void EndFind() = 0;
  sigc::signal<void(unsigned matches)> signal_find_result;
  // Where the match found lies, in the view's pixels, after each search
  // that found one.
  sigc::signal<void(const Gdk::Rectangle& place)> signal_find_match_place;
  static constexpr unsigned kMostMatchesCounted = 1000;

  // The page's size, text and images alike: 1 is the page's own.
  virtual double Zoom() const = 0;
  virtual void SetZoom(double level) = 0;

  // Placement inside the window's control area, in twips. Left and width
  // never change after PlaceIn.
  void PlaceIn(TwipFixed& area, int left, int top, int width, int height);
  int Top() const { return top_; }
  int Height() const { return height_; }
  void SetTop(int twips);
  void SetHeight(int twips);

  sigc::signal<void(const std::string&)> signal_status_text_change;
  sigc::signal<void(std::int32_t progress, std::int32_t full_scale)> signal_progress_change;
  sigc::signal<void()> signal_document_complete;
  // LocationName changed; it carries the new one.
  sigc::signal<void(const std::string&)> signal_title_change;
  // Something the user asked for failed, for a reason the status text is
  // too short to hold: the whole message, for the user to read.
  sigc::signal<void(const std::string& message)> signal_error;

 protected:
  WebView() = default;

 private:
  void Place();
  TwipFixed* area_ = nullptr;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
};

}  // namespace veloxa
