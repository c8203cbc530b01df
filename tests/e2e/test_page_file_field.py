# SPDX-License-Identifier: GPL-3.0-or-later
"""A page's file field opens the file chooser for the user's click, and a
path typed at once into the chooser, starting with the "/" that opens its
location box, picks that file for the page."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

from veloxa_e2e import active_window, find_window, geometry, VeloxaTest, wait_for, write_last_address

# The whole page is one button that opens the file field's chooser; the
# page names the chosen file in its title.
PAGE = """<html><head><title>none chosen</title></head><body style="margin: 0">
<input id="field" type="file" style="display: none"
       onchange="document.title = 'chosen ' + this.files[0].name">
<button onclick="document.getElementById('field').click()" style="width: 100vw; height: 100vh">Choose</button>
</body></html>"""


class PageFileFieldTest(VeloxaTest):
    def test_a_path_typed_at_once_into_the_chooser_picks_that_file(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        letter = pathlib.Path(folder.name) / "letter.txt"
        letter.write_text("for the page\n")
        self.start_window_manager()
        server = self.serve({"/field.html": PAGE})
        write_last_address(server.url("/field.html"))
        self.start_veloxa()
        window = wait_for(lambda: find_window("[Veloxa 5.0] - none chosen"), what="the page")[0]

        x, y, width, height = geometry(window)
        subprocess.run(["xdotool", "mousemove", str(x + width // 2), str(y + height // 2), "click", "1"], check=True)
        chooser = wait_for(lambda: find_window("Select File"), what="the file chooser")[0]
        wait_for(lambda: active_window() == chooser, what="the file chooser active")
        # The program inherits G_DEBUG=fatal-criticals: a key that reaches a
        # control GTK has not readied ends it.
        subprocess.run(["xdotool", "type", str(letter)], check=True)
        subprocess.run(["xdotool", "key", "Return"], check=True)
        wait_for(lambda: find_window("[Veloxa 5.0] - chosen letter.txt"), what="the file chosen for the page")
        self.assertEqual(find_window("Select File"), [])


if __name__ == "__main__":
    PageFileFieldTest.binary = sys.argv.pop(1)
    unittest.main()
