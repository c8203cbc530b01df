# SPDX-License-Identifier: GPL-3.0-or-later
"""`cmake --install` into a DESTDIR puts in place what a desktop needs:
the binary, the desktop entry, the metainfo, the icon at every hicolor
size and as SVG, the compressed manual page. The installed binary starts
and shows its main window; every window it opens carries the class the
desktop entry names (StartupWMClass), and the main window's icon is the
installed icon. Usage: install_test.py CMAKE BUILD_DIR"""
import os
import pathlib
import subprocess
import sys
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "e2e"))
from installed import APP_ID, desktop_entry, install  # noqa: E402
from veloxa_e2e import (accessible_app, find_accessible, find_window, last_address_file, screen_center,  # noqa: E402
                        start_veloxa, window_pid, start_window_manager, wait_for)

import gi  # noqa: E402
gi.require_version("GdkPixbuf", "2.0")
from gi.repository import GdkPixbuf  # noqa: E402

SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


def window_class(window):
    value = subprocess.run(["xprop", "-id", str(window), "WM_CLASS"], capture_output=True, text=True).stdout
    return value.split("=", 1)[1].split(",")[1].strip().strip('"') if "=" in value else None


def managed_windows():
    """The windows the window manager manages, as a taskbar lists them."""
    value = subprocess.run(["xprop", "-root", "_NET_CLIENT_LIST"], capture_output=True, text=True).stdout
    return [int(w, 16) for w in value.split("#", 1)[1].split(",")] if "#" in value else []


def window_icon(window):
    """The window's _NET_WM_ICON: {size: [ARGB pixel, ...]}."""
    value = subprocess.run(["xprop", "-notype", "-id", str(window), "-f", "_NET_WM_ICON", "32c", "_NET_WM_ICON"],
                           capture_output=True, text=True).stdout
    numbers = [int(n) for n in value.split("=", 1)[1].replace("\n", " ").split(",")] if "=" in value else []
    icons = {}
    while len(numbers) >= 2:
        width, height = numbers[0], numbers[1]
        icons[(width, height)] = numbers[2:2 + width * height]
        numbers = numbers[2 + width * height:]
    return icons


def png_pixels(path):
    """The file's pixels as ARGB numbers, as _NET_WM_ICON holds them."""
    picture = GdkPixbuf.Pixbuf.new_from_file(str(path))
    assert picture.get_n_channels() == 4, f"{path} has no alpha channel"
    data, stride = picture.get_pixels(), picture.get_rowstride()
    pixels = []
    for y in range(picture.get_height()):
        for x in range(picture.get_width()):
            r, g, b, a = data[y * stride + 4 * x:y * stride + 4 * x + 4]
            pixels.append(a << 24 | r << 16 | g << 8 | b)
    return pixels


def channels(pixel):
    return [(pixel >> shift) & 0xFF for shift in (24, 16, 8, 0)]


class InstallTest(unittest.TestCase):
    cmake = build_dir = None

    @classmethod
    def setUpClass(cls):
        cls.prefix = install(cls.cmake, cls.build_dir)

    def test_every_file_a_desktop_reads_is_in_place(self):
        share = self.prefix / "share"
        self.assertTrue(os.access(self.prefix / "bin" / "veloxa", os.X_OK))
        self.assertTrue((share / "metainfo" / f"{APP_ID}.metainfo.xml").is_file())
        self.assertTrue((share / "man" / "man1" / "veloxa.1.gz").is_file())
        self.assertEqual(desktop_entry(self.prefix)["Icon"], APP_ID)
        for size in SIZES:
            with self.subTest(size=size):
                picture = GdkPixbuf.Pixbuf.new_from_file(str(share / f"icons/hicolor/{size}x{size}/apps/{APP_ID}.png"))
                self.assertEqual((picture.get_width(), picture.get_height()), (size, size))
        scalable = GdkPixbuf.Pixbuf.new_from_file_at_size(str(share / f"icons/hicolor/scalable/apps/{APP_ID}.svg"),
                                                          64, 64)
        self.assertEqual(scalable.get_width(), 64)

    def test_the_installed_program_shows_its_windows_with_the_entrys_class_and_icon(self):
        openbox = start_window_manager()
        self.addCleanup(openbox.wait)
        self.addCleanup(openbox.terminate)
        last_address_file().parent.mkdir(parents=True, exist_ok=True)
        last_address_file().write_bytes(b"about:blank\r\n")
        veloxa = start_veloxa(str(self.prefix / "bin" / "veloxa"))
        self.addCleanup(veloxa.wait)
        self.addCleanup(veloxa.kill)
        main = wait_for(lambda: find_window("[Veloxa 5.0] - "), what="the installed program's main window")[0]
        self.open_by_keyword("Utilities", "File Utilities")
        self.open_by_keyword("Corvane", "Corvane")
        windows = [w for w in managed_windows() if window_pid(w) == veloxa.pid]
        self.assertGreaterEqual(len(windows), 3)
        wm_class = desktop_entry(self.prefix)["StartupWMClass"]
        for window in windows:
            with self.subTest(window=subprocess.run(["xdotool", "getwindowname", str(window)],
                                                    capture_output=True, text=True).stdout.strip()):
                self.assertEqual(window_class(window), wm_class)
        shown = window_icon(main)
        self.assertIn((32, 32), shown)
        installed = png_pixels(self.prefix / f"share/icons/hicolor/32x32/apps/{APP_ID}.png")
        # The window's icon is kept premultiplied, the file's is not: a
        # half-covered edge pixel may differ by rounding, nothing more.
        for index, (on_window, in_file) in enumerate(zip(shown[(32, 32)], installed)):
            if channels(in_file)[0] == 0:
                self.assertEqual(channels(on_window)[0], 0, f"pixel {index}")
                continue
            differences = [abs(a - b) for a, b in zip(channels(on_window), channels(in_file))]
            self.assertLessEqual(max(differences), 3, f"pixel {index}: {on_window:08x} against {in_file:08x}")

    def open_by_keyword(self, keyword, title):
        app = accessible_app()
        address = wait_for(lambda: find_accessible(app, "text", "Address"), what="the address box")
        x, y = screen_center(address)
        subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], check=True)
        subprocess.run(["xdotool", "key", "--delay", "30", "ctrl+a", "BackSpace"], check=True)
        subprocess.run(["xdotool", "type", "--delay", "30", keyword], check=True)
        subprocess.run(["xdotool", "key", "Return"], check=True)
        wait_for(lambda: find_window(title), what=f"the window {keyword} opens")


if __name__ == "__main__":
    InstallTest.cmake, InstallTest.build_dir = sys.argv[1:3]
    unittest.main(argv=sys.argv[:1])
