// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The address box's list: every finished page's address, in order, with
// duplicates. A page can add addresses of megabytes many times a second, so
// a row holds only the beginning of its address, as much as anyone reads in
// a list, and the whole address waits in a scratch file without a name, in
// the user's cache folder, until the row is picked. Memory and layout per
// row stay bounded whatever the pages do; the file goes with the program.
#include "core/spool_file.h"

#include <gtkmm/comboboxtext.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace veloxa {

// Characters a row of the list shows of its address.
inline constexpr std::size_t kHistoryRowLength = 300;

class AddressHistory {
 public:
  // The rows are `list`'s; emptying its model (Clear History) empties the
  // scratch file too.
  explicit AddressHistory(Gtk::ComboBoxText& list);
  ~AddressHistory();
  AddressHistory(const AddressHistory&) = delete;
  AddressHistory& operator=(const AddressHistory&) = delete;

  void Append(const std::string& address);

  // The whole address of the row just picked (the combo box's active row),
  // which the box's text, the row's, now stands for; nothing when it cannot
  // be read back.
  std::optional<std::string> Pick();

  // What the address box's text stands for: the whole address of the row
  // last picked while the text still reads as that row, else the text.
  std::string AddressFor(const std::string& text) const;

 private:
  std::optional<std::string> WholeAddress(const std::string& row_id) const;
  void ListRowDeleted(const Gtk::TreeModel::Path& path);
  // The row id that finds the address again, or nothing when there is no
  // scratch file.
  std::optional<std::string> Spool(const std::string& address);

  Gtk::ComboBoxText& list_;
  sigc::connection rows_deleted_;
  std::unique_ptr<SpoolFile> spool_;
  // A page that reloads itself adds the same address again and again: it
  // is written once.
  std::string last_spooled_;
  std::string last_spooled_id_;
  std::string picked_row_;
  std::string picked_address_;
};

}  // namespace veloxa
