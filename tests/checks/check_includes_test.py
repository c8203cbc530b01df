# SPDX-License-Identifier: GPL-3.0-or-later
"""scripts/check-includes.sh over source trees made for each case: it
passes includes named from a layer's include root and refuses, by file and
line, one that climbs out of its folder or is absolute.
Usage: check_includes_test.py SCRIPT"""
import os
import subprocess
import sys
import tempfile
import unittest


def check(files):
    """Runs the check over a tree holding `files` (path: text)."""
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), "w") as out:
                out.write(text)
        return subprocess.run([CheckIncludesTest.script, root], capture_output=True, text=True)


class CheckIncludesTest(unittest.TestCase):
    script = None

    def test_includes_from_the_include_root_pass(self):
        result = check({
            "src/x11/x11_keys.cpp": '#include "x11/x11_keys.h"\n'
                                    '#include "core/key_string.h"\n'
                                    '#include <X11/Xlib.h>\n'
                                    '#include <string>\n',
            "src/core/versions.h": '#include "core/v1..2.h"\n',
            "tests/unit/a_test.cpp": '#include "support/temp_dir.h"\n'
                                     '// #include "../src/web/web_view.h" was here once\n'
                                     'const char* kUp = "../up";\n',
            "bench/files_driver.cpp": '#include "core/file_services.h"\n',
            "tests/fuzz/key_string/seeds/one": '#include "../up.h"\n',
        })
        self.assertEqual((result.returncode, result.stderr), (0, ""))

    def test_an_include_that_reaches_past_the_root_is_named(self):
        cases = [
            ("src/x11/x11_keys.cpp", '#include "../web/web_view.h"', "climbs out of its folder"),
            ("src/core/address.cpp", '#include "core/../settings/settings.h"', "climbs out of its folder"),
            ("src/web/web_view.h", '#include </usr/include/stdio.h>', "is absolute"),
            ("src/web/web_view.h", '#include "/work/src/core/status.h"', "is absolute"),
            ("tests/forms/form5_test.cpp", '#include "../support/user_input.h"', "climbs out of its folder"),
            ("tests/support/twip_box.h", '#include <../src/controls/twips.h>', "climbs out of its folder"),
            ("bench/keys_driver.cpp", '#  include "../src/x11/x11_keys.h"', "climbs out of its folder"),
            ("src/about/form2.cpp", '#include ".."', "climbs out of its folder"),
        ]
        for path, include, how in cases:
            with self.subTest(path=path, include=include):
                result = check({path: '#include "core/status.h"\n\n' + include + "\n"})
                self.assertEqual(result.returncode, 1)
                self.assertIn(f"{path}:3: {include.strip()} {how}", result.stderr)

    def test_every_such_include_is_named(self):
        result = check({
            "src/x11/x11_keys.cpp": '#include "../web/web_view.h"\n#include "x11/x11_keys.h"\n',
            "tests/unit/a_test.cpp": '#include "support/temp_dir.h"\n\n\n#include "/tmp/b.h"\n',
        })
        self.assertEqual(result.returncode, 1)
        self.assertEqual(sorted(line.split(" ")[0] for line in result.stderr.splitlines()),
                         ["src/x11/x11_keys.cpp:1:", "tests/unit/a_test.cpp:4:"])


if __name__ == "__main__":
    CheckIncludesTest.script = sys.argv.pop(1)
    unittest.main()
