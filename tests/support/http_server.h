// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A test web server on 127.0.0.1 (http_server.py): serves a folder on a
// port the system picks and records the paths it was asked for.
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace veloxa::test_support {

struct TlsFiles {
  std::filesystem::path certificate;
  std::filesystem::path key;
};

class HttpServer {
 public:
  // Starts serving `folder`; throws std::runtime_error when it cannot.
  explicit HttpServer(const std::filesystem::path& folder, const std::optional<TlsFiles>& tls = std::nullopt);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:PORT" + path (https with TLS files).
  std::string url(const std::string& path) const;
  // Every request path so far, with its query, in order.
  std::vector<std::string> requests() const;
  bool requested(const std::string& path) const;

 private:
  std::filesystem::path log_;
  std::string scheme_;
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace veloxa::test_support
