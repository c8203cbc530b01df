// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Modal message boxes: one OK button, at most one icon, and a title that
// defaults to the program's name.
#include <string>

namespace Gtk {
class Window;
}

namespace veloxa {

inline constexpr const char* kAppTitle = "Veloxa 5.0";

enum class MsgIcon { None, Information, Warning, Critical };

class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  // Returns when the user has dismissed the box.
  virtual void MsgBox(const std::string& text, MsgIcon icon = MsgIcon::None, const std::string& title = kAppTitle,
                      Gtk::Window* parent = nullptr) = 0;
  // A question with Yes and No buttons, No the default; true for Yes.
  // Returns when the user has answered; closing the box answers No.
  virtual bool AskYesNo(const std::string& text, MsgIcon icon = MsgIcon::None, const std::string& title = kAppTitle,
                        Gtk::Window* parent = nullptr) = 0;
};

class GtkMessageBoxes : public MessageBoxes {
 public:
  void MsgBox(const std::string& text, MsgIcon icon, const std::string& title, Gtk::Window* parent) override;
  bool AskYesNo(const std::string& text, MsgIcon icon, const std::string& title, Gtk::Window* parent) override;
};

}  // namespace veloxa
