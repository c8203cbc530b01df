# SPDX-License-Identifier: GPL-3.0-or-later
"""scripts/check-format.sh over files made for each case, beside a copy of
the project's .clang-format: it passes a file laid out as the house lays
it out, refuses one that is not, naming it, and --fix lays it out.
Usage: check_format_test.py SCRIPT CLANG_FORMAT_FILE"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

LAID_OUT = ('#include "core/a.h"\n'
            '\n'
            '#include "x11/b.h"\n'
            '\n'
            '#include <gtkmm/window.h>\n'
            '\n'
            '#include <string>\n'
            '\n'
            'int Sum(int a, int b) { return a + b; }\n')
NOT_LAID_OUT = ('#include <string>\n'
                '#include "x11/b.h"\n'
                '#include <gtkmm/window.h>\n'
                '#include "core/a.h"\n'
                '\n'
                'int Sum(int a,int b){\n'
                '    return a+b;}\n')


class CheckFormatTest(unittest.TestCase):
    script = None
    style = None

    def setUp(self):
        self.root = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.root)
        shutil.copy(self.style, os.path.join(self.root, ".clang-format"))

    def source(self, folder, text):
        """a.cpp in `folder`: its own header is core/a.h."""
        os.makedirs(os.path.join(self.root, folder), exist_ok=True)
        path = os.path.join(self.root, folder, "a.cpp")
        with open(path, "w") as out:
            out.write(text)
        return path

    def check(self, *arguments):
        return subprocess.run([self.script, *arguments], capture_output=True, text=True)

    def test_a_file_laid_out_as_the_house_does_passes(self):
        result = self.check(self.source("one", LAID_OUT))
        self.assertEqual((result.returncode, result.stderr), (0, ""))

    def test_a_file_that_is_not_is_refused_by_name_and_fix_lays_it_out(self):
        good = self.source("good", LAID_OUT)
        bad = self.source("bad", NOT_LAID_OUT)
        result = self.check(good, bad)
        self.assertEqual(result.returncode, 1)
        self.assertIn(bad, result.stderr)
        self.assertNotIn(good, result.stderr)

        self.assertEqual(self.check("--fix", bad).returncode, 0)
        with open(bad) as fixed:
            self.assertEqual(fixed.read(), LAID_OUT)
        self.assertEqual(self.check(good, bad).returncode, 0)


if __name__ == "__main__":
    CheckFormatTest.style = sys.argv.pop()
    CheckFormatTest.script = sys.argv.pop()
    unittest.main()
