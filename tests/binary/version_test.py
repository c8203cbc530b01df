# SPDX-License-Identifier: GPL-3.0-or-later
"""--version names the project's version and the build id the build was
configured with (-DVELOXA_BUILD_ID, else git's, else the archived commit's).
Usage: version_test.py BINARY VERSION BUILD_ID"""
import subprocess
import sys
import unittest


class VersionTest(unittest.TestCase):
    binary = version = build_id = None

    def test_it_shows_the_version_and_build_id_it_was_configured_with(self):
        shown = subprocess.run([self.binary, "--version"], capture_output=True, text=True, timeout=30, check=True)
        self.assertEqual(shown.stdout, f"Veloxa {self.version} (build {self.build_id})\n")
        self.assertEqual(shown.stderr, "")


if __name__ == "__main__":
    VersionTest.binary, VersionTest.version, VersionTest.build_id = sys.argv[1:4]
    del sys.argv[1:4]
    unittest.main()
