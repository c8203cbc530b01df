#pragma once
// Small file helpers the integration tests share.
#include <glib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace veloxa::test_support {

inline void Write(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

inline std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline std::filesystem::path MakeTempDir(const char* name) {
  gchar* dir = g_dir_make_tmp(name, nullptr);
  std::filesystem::path path(dir);
  g_free(dir);
  return path;
}

}  // namespace veloxa::test_support
