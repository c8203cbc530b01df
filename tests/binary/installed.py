# SPDX-License-Identifier: GPL-3.0-or-later
"""What the install tests share: the build installed into a private DESTDIR
as a packager installs it, and the installed desktop entry read back."""
import configparser
import os
import pathlib
import subprocess
import tempfile

APP_ID = "org.veloxa.Veloxa"
PREFIX = "/usr"


def install(cmake, build_dir):
    """Runs `cmake --install` into a fresh DESTDIR; returns the folder that
    stands for the prefix."""
    destdir = pathlib.Path(tempfile.mkdtemp(prefix="destdir-"))
    subprocess.run([cmake, "--install", build_dir, "--prefix", PREFIX], check=True,
                   env={**os.environ, "DESTDIR": str(destdir)}, stdout=subprocess.DEVNULL)
    return destdir / PREFIX.lstrip("/")


def desktop_entry(prefix):
    entry = configparser.ConfigParser(interpolation=None)
    entry.optionxform = str
    entry.read(prefix / "share" / "applications" / f"{APP_ID}.desktop", encoding="utf-8")
    return entry["Desktop Entry"]
