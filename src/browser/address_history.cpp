// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/address_history.h"

#include "core/address.h"
#include "core/display_text.h"

#include <fcntl.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <glibmm/miscutils.h>
#include <gtkmm/entry.h>

#include <charconv>

namespace veloxa {

namespace {
// A row's id says where its whole address is: in the scratch file, or, when
// the file could not take it, in the id itself. A row without an id shows
// its whole address.
constexpr std::string_view kSpooled = "spool:";
constexpr std::string_view kHeld = "whole:";

int OpenScratchFile() {
  // The user's cache folder lies on a disk; the temporary folder may lie
  // in memory.
  const std::string cache = Glib::build_filename(Glib::get_user_cache_dir(), "veloxa");
  g_mkdir_with_parents(cache.c_str(), 0700);
  for (const std::string& folder : {cache, Glib::get_tmp_dir()}) {
    const int fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
  }
  // A file system without nameless files: a named one, gone at once.
  gchar* name = nullptr;
  const int named = g_file_open_tmp("veloxa-history-XXXXXX", &name, nullptr);
  if (named >= 0) g_unlink(name);
  g_free(name);
  return named;
}

// "spool:OFFSET:LENGTH" read back into its two numbers.
bool ParseSpooled(std::string_view id, off_t& offset, std::size_t& length) {
  id.remove_prefix(kSpooled.size());
  const auto colon = id.find(':');
  if (colon == std::string_view::npos) return false;
  const char* end = id.data() + id.size();
  const auto first = std::from_chars(id.data(), id.data() + colon, offset);
  const auto second = std::from_chars(id.data() + colon + 1, end, length);
  return first.ec == std::errc() && first.ptr == id.data() + colon && second.ec == std::errc() && second.ptr == end &&
         length <= kMaxAddressLength;
}
}  // namespace

AddressHistory::AddressHistory(Gtk::ComboBoxText& list) : list_(list) {
  rows_deleted_ =
      list_.get_model()->signal_row_deleted().connect(sigc::mem_fun(*this, &AddressHistory::ListRowDeleted));
}

AddressHistory::~AddressHistory() { rows_deleted_.disconnect(); }

void AddressHistory::Append(const std::string& address) {
  std::string row = BoundedForDisplay(address, kHistoryRowLength);
  if (row.size() == address.size()) {
    list_.append(row);
    return;
  }
  const std::optional<std::string> spooled = Spool(address);
  list_.append(spooled ? *spooled : std::string(kHeld) + address, row);
}

std::optional<std::string> AddressHistory::Pick() {
  const std::string row = list_.get_entry()->get_text();
  const std::string id = list_.get_active_id();
  std::optional<std::string> address = id.empty() ? row : WholeAddress(id);
  if (address) {
    picked_row_ = row;
    picked_address_ = *address;
  }
  return address;
}

std::string AddressHistory::AddressFor(const std::string& text) const {
  return !picked_row_.empty() && text == picked_row_ ? picked_address_ : text;
}

std::optional<std::string> AddressHistory::WholeAddress(const std::string& id) const {
  if (id.starts_with(kHeld)) return id.substr(kHeld.size());
  off_t offset = 0;
  std::size_t length = 0;
  if (!spool_ || !id.starts_with(kSpooled) || !ParseSpooled(id, offset, length)) return std::nullopt;
  return spool_->Read(offset, length);
}

std::optional<std::string> AddressHistory::Spool(const std::string& address) {
  if (address == last_spooled_) return last_spooled_id_;
  if (!spool_) {
    UniqueFd file(OpenScratchFile());
    if (!file.ok()) return std::nullopt;
    spool_ = std::make_unique<SpoolFile>(std::move(file));
  }
  const off_t offset = spool_->Append(address);
  last_spooled_ = address;
  last_spooled_id_ = std::string(kSpooled) + std::to_string(offset) + ":" + std::to_string(address.size());
  return last_spooled_id_;
}

// Rows only ever go all at once, so the file goes with the last of them.
void AddressHistory::ListRowDeleted(const Gtk::TreeModel::Path&) {
  if (!spool_ || !list_.get_model()->children().empty()) return;
  spool_->Clear();
  last_spooled_.clear();
  last_spooled_id_.clear();
}

}  // namespace veloxa
