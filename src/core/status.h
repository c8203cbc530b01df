// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The result of a platform call that can fail without ending the program:
// either success or a message the caller may show.
#include <string>
#include <utility>

namespace veloxa {

class Status {
 public:
  static Status Ok() { return Status(); }
  static Status Error(std::string message) { return Status(std::move(message)); }

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  const std::string& error() const { return message_; }

 private:
  Status() = default;
  explicit Status(std::string message) : failed_(true), message_(std::move(message)) {}
  bool failed_ = false;
  std::string message_;
};

}  // namespace veloxa
