#pragma once
// A status bar of text panels with fixed widths in twips, numbered from 1.
#include <gtkmm/box.h>
#include <gtkmm/frame.h>
#include <gtkmm/label.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace veloxa {

class StatusBar : public Gtk::Box {
 public:
  StatusBar(std::initializer_list<int> panel_widths_twips, int height_twips);

  int PanelCount() const { return static_cast<int>(panels_.size()); }
  std::string PanelText(int number) const;
  // Writing the text a panel already shows does nothing.
  void SetPanelText(int number, const std::string& text);

 private:
  struct Panel {
    Gtk::Frame frame;
    Gtk::Label label;
  };
  std::vector<std::unique_ptr<Panel>> panels_;
};

}  // namespace veloxa
