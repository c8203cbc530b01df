# SPDX-License-Identifier: GPL-3.0-or-later
"""The files the desktop reads about the program, checked by the desktop's
own tools: the desktop entry (desktop-file-validate), the AppStream
metainfo (appstreamcli), and the manual page, which renders without a
warning and names every option the program's --help lists.
Usage: desktop_files_test.py SOURCE_DIR BUILD_DIR BINARY"""
import os
import re
import subprocess
import sys
import unittest


class DesktopFilesTest(unittest.TestCase):
    source_dir = build_dir = binary = None

    def data(self, name):
        return os.path.join(self.source_dir, "data", name)

    def test_the_desktop_entry_is_valid(self):
        result = subprocess.run(["desktop-file-validate", self.data("org.veloxa.Veloxa.desktop")],
                                capture_output=True, text=True)
        self.assertEqual((result.returncode, result.stdout + result.stderr), (0, ""))

    def test_the_metainfo_is_valid(self):
        result = subprocess.run(["appstreamcli", "validate", "--no-net", "--no-color",
                                 self.data("org.veloxa.Veloxa.metainfo.xml")], capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertNotRegex(result.stdout, r"(?m)^[EW]:", result.stdout)

    def render_man_page(self):
        result = subprocess.run(["man", "--warnings", "-l", os.path.join(self.build_dir, "data", "veloxa.1.gz")],
                                capture_output=True, text=True, env={**os.environ, "MANWIDTH": "80"})
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        return result.stdout

    def test_the_man_page_renders_and_names_every_option(self):
        page = self.render_man_page()
        self.assertIn("veloxa - a desktop web browser", page)
        help_text = subprocess.run([self.binary, "--help"], capture_output=True, text=True, check=True).stdout
        options = re.findall(r"(?m)^  (--[a-z-]*)", help_text)
        self.assertIn("--set-sign-in-password", options)
        for option in options:
            with self.subTest(option=option):
                self.assertRegex(page, r"(?m)^ {7}" + re.escape(option) + r"(\s|=|$)")

    def test_the_man_page_lists_every_keyword_of_the_address_box(self):
        keywords = re.search(r"(?ms)^KEYWORDS\n(.*?)^FILES", self.render_man_page()).group(1)
        for keyword in ("Options", "options", "winop", "Corvane", "Utilities", "utilities", "Trail", "trail",
                        "ebay", "Ebay", "URL", "url"):
            with self.subTest(keyword=keyword):
                self.assertRegex(keywords, r"(?m)^ {7}(.*, )?" + keyword + r"(,|\s|$)")


if __name__ == "__main__":
    DesktopFilesTest.source_dir, DesktopFilesTest.build_dir, DesktopFilesTest.binary = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1])
