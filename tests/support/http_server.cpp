// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/http_server.h"

#include <glib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#ifndef VELOXA_SOURCE_DIR
#error "VELOXA_SOURCE_DIR must name the source tree"
#endif

namespace veloxa::test_support {

HttpServer::HttpServer(const std::filesystem::path& folder, const std::optional<TlsFiles>& tls)
    : scheme_(tls ? "https" : "http") {
  gchar* log_dir = g_dir_make_tmp("http-log-XXXXXX", nullptr);
  if (!log_dir) throw std::runtime_error("no folder for the server log");
  log_ = std::filesystem::path(log_dir) / "requests.log";
  g_free(log_dir);
  std::ofstream(log_).flush();

  std::vector<std::string> args = {"python3",     VELOXA_SOURCE_DIR "/tests/support/http_server.py",
                                   "--directory", folder.string(),
                                   "--log",       log_.string()};
  if (tls) {
    args.insert(args.end(), {"--cert", tls->certificate.string(), "--key", tls->key.string()});
  }
  std::vector<gchar*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  gint out = -1;
  GError* error = nullptr;
  if (!g_spawn_async_with_pipes(nullptr, argv.data(), nullptr,
                                static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD), nullptr,
                                nullptr, &pid_, nullptr, &out, nullptr, &error)) {
    std::string message = error->message;
    g_error_free(error);
    throw std::runtime_error("cannot start the test server: " + message);
  }
  // The first line is the port; reading blocks until the server listens.
  FILE* stream = fdopen(out, "r");
  char line[32] = {};
  bool got = stream && std::fgets(line, sizeof line, stream);
  if (stream) std::fclose(stream);
  port_ = got ? std::atoi(line) : 0;
  if (port_ <= 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    throw std::runtime_error("the test server reported no port");
  }
}

HttpServer::~HttpServer() {
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
  std::error_code ignored;
  std::filesystem::remove_all(log_.parent_path(), ignored);
}

std::string HttpServer::url(const std::string& path) const {
  return scheme_ + "://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> HttpServer::requests() const {
  std::vector<std::string> lines;
  std::ifstream in(log_);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool HttpServer::requested(const std::string& path) const {
  auto lines = requests();
  return std::find(lines.begin(), lines.end(), path) != lines.end();
}

}  // namespace veloxa::test_support
