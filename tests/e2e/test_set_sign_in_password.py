# SPDX-License-Identifier: GPL-3.0-or-later
"""`veloxa --set-sign-in-password` reads one line from its standard input,
and no more than a password's worth of it."""
import ctypes
import ctypes.util
import os
import pathlib
import subprocess
import sys
import unittest


SODIUM = ctypes.CDLL(ctypes.util.find_library("sodium"))
SODIUM.sodium_init()


def stored_hash_accepts(hash_text, password):
    return SODIUM.crypto_pwhash_str_verify(hash_text.encode(), password, ctypes.c_ulonglong(len(password))) == 0


def settings_file():
    return pathlib.Path(os.environ["XDG_CONFIG_HOME"]) / "veloxa" / "veloxa.ini"


class SetSignInPasswordTest(unittest.TestCase):
    binary = None

    def setUp(self):
        self.file = settings_file()
        self.file.parent.mkdir(parents=True, exist_ok=True)
        self.kept = b"[SiteUrls]\nMakerSite=https://maker.example\n"
        self.file.write_bytes(self.kept)
        self.addCleanup(self.file.unlink, missing_ok=True)

    def run_with(self, source):
        """Runs the option with standard input from a file or from bytes."""
        if isinstance(source, bytes):
            return subprocess.run([self.binary, "--set-sign-in-password"], input=source,
                                  capture_output=True, timeout=60)
        with open(source, "rb") as stdin:
            return subprocess.run([self.binary, "--set-sign-in-password"], stdin=stdin,
                                  capture_output=True, timeout=60)

    def test_reads_one_line_of_at_most_4096_bytes(self):
        for source in ("/dev/zero", b"a" * 5000 + b"\n", b"a" * 4097, b"a" * 4097 + b"\r\n"):
            with self.subTest(source=source if isinstance(source, str) else f"{len(source)} bytes"):
                result = self.run_with(source)
                self.assertEqual(result.returncode, 1)
                self.assertIn(b"longer than 4096 bytes; nothing was changed.\n", result.stderr)
                self.assertEqual(self.file.read_bytes(), self.kept)

        # A line up to the bound is stored; what follows it is never read.
        cases = ((b"b" * 4096 + b"\n", b"b" * 4096), (b"c" * 4096 + b"\r\n", b"c" * 4096),
                 (b"d" * 4096, b"d" * 4096), (b"gold oranges\n" + b"e" * 5000, b"gold oranges"))
        for source, password in cases:
            with self.subTest(password=password[:16]):
                result = self.run_with(source)
                self.assertEqual(result.returncode, 0, result.stderr)
                lines = self.file.read_text().splitlines()
                self.assertIn("MakerSite=https://maker.example", lines)
                stored = [line.split("=", 1)[1] for line in lines if line.startswith("SignInPasswordHash=")]
                self.assertEqual(len(stored), 1)
                self.assertTrue(stored_hash_accepts(stored[0], password))
                self.assertFalse(stored_hash_accepts(stored[0], password[:-1]))


if __name__ == "__main__":
    SetSignInPasswordTest.binary = sys.argv.pop(1)
    unittest.main()
