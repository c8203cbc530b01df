// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the program's icon files for the desktop, drawn by the same
// function as the windows' icon: a PNG at each of the hicolor theme's
// sizes and a scalable SVG, under the folder given, as the theme lays
// them out. Usage: make_icons FOLDER
#include "browser/app_icon.h"

#include <cairomm/surface.h>

#include <filesystem>
#include <iostream>
#include <string>

namespace {

constexpr const char* kIconName = "org.veloxa.Veloxa";
constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

std::filesystem::path AppsFolder(const std::filesystem::path& root, const std::string& size) {
  auto folder = root / "hicolor" / size / "apps";
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_icons FOLDER\n";
    return 2;
  }
  const std::filesystem::path root = argv[1];
  for (int size : kSizes) {
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, size, size);
    veloxa::DrawAppIcon(Cairo::Context::create(surface), size);
    surface->write_to_png((AppsFolder(root, name) / (std::string(kIconName) + ".png")).string());
  }
  auto svg =
      Cairo::SvgSurface::create((AppsFolder(root, "scalable") / (std::string(kIconName) + ".svg")).string(), 32, 32);
  veloxa::DrawAppIcon(Cairo::Context::create(svg), 32);
  svg->finish();
  return 0;
}
