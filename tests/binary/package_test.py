# SPDX-License-Identifier: GPL-3.0-or-later
"""The Debian package `cpack -G DEB` makes: its dependencies are the
libraries the binary links plus what no scan of it finds, it carries the
copyright file, the changelog and the compressed manual page, and lintian
finds no error in it. Installed into a fresh Debian root (mmdebstrap), it
starts under Xvfb and its removal leaves nothing of it; where no Debian
mirror can be reached, that case is skipped with the reason.
Usage: package_test.py CPACK BUILD_DIR"""
import os
import pathlib
import re
import subprocess
import sys
import tempfile
import unittest

# The host's own mirror unless the test is told another one.
MIRROR = os.environ.get("VELOXA_TEST_DEBIAN_MIRROR", "http://deb.debian.org/debian")
SUITE = "bookworm"
UNSCANNED = ("fonts-comic-neue", "fonts-liberation", "librsvg2-common", "gstreamer1.0-plugins-good",
             "gstreamer1.0-plugins-bad", "gstreamer1.0-libav")

# Run inside the fresh root: the installed program on a private X server
# and session bus, until its main window is mapped.
START_CHECK = r"""
export HOME=$(mktemp -d) XDG_RUNTIME_DIR=$(mktemp -d)
dbus-run-session -- xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
  veloxa >/tmp/veloxa.log 2>&1 &
  for i in $(seq 600); do
    xdotool search --onlyvisible --name "^\[Veloxa 5\.0\] - " >/dev/null && { kill $!; exit 0; }
    sleep 0.1
  done
  cat /tmp/veloxa.log; exit 1'
"""


def control_field(deb, field):
    return subprocess.run(["dpkg-deb", "--field", str(deb), field], capture_output=True, text=True,
                          check=True).stdout.strip()


class PackageTest(unittest.TestCase):
    cpack = build_dir = None

    @classmethod
    def setUpClass(cls):
        cls.out = pathlib.Path(tempfile.mkdtemp(prefix="package-"))
        subprocess.run([cls.cpack, "-G", "DEB", "--config", os.path.join(cls.build_dir, "CPackConfig.cmake"),
                        "-B", str(cls.out)], check=True, stdout=subprocess.DEVNULL)
        cls.deb = next(cls.out.glob("veloxa_*.deb"))

    def test_it_depends_on_the_linked_libraries_and_on_what_no_scan_sees(self):
        depends = [d.split()[0] for d in control_field(self.deb, "Depends").split(", ")]
        for package in ("libwebkit2gtk-4.1-0", "libgtkmm-3.0-1v5", "libsodium23", "libxtst6", *UNSCANNED):
            with self.subTest(package=package):
                self.assertIn(package, depends)

    def test_it_carries_its_papers_and_lintian_finds_no_error(self):
        files = subprocess.run(["dpkg-deb", "--contents", str(self.deb)], capture_output=True, text=True,
                               check=True).stdout
        for path in ("./usr/share/doc/veloxa/copyright", "./usr/share/doc/veloxa/changelog.gz",
                     "./usr/share/man/man1/veloxa.1.gz", "./usr/bin/veloxa"):
            with self.subTest(path=path):
                self.assertRegex(files, r"(?m) " + re.escape(path) + "$")
        found = subprocess.run(["lintian", "--no-cfg", "--allow-root", str(self.deb)], capture_output=True,
                               text=True)
        print(found.stdout, file=sys.stderr)
        self.assertNotRegex(found.stdout, r"(?m)^E: ", found.stdout)

    def test_it_installs_starts_and_goes_in_a_fresh_root(self):
        probe = subprocess.run(["/usr/lib/apt/apt-helper", "download-file", f"{MIRROR}/dists/{SUITE}/InRelease",
                                str(self.out / "InRelease")], capture_output=True, text=True)
        if probe.returncode != 0:
            self.skipTest(f"no Debian mirror at {MIRROR}: {probe.stderr.strip() or probe.stdout.strip()}")
        check = self.out / "start-check.sh"
        check.write_text(START_CHECK)
        check.chmod(0o755)
        gone = "! test -e /usr/bin/veloxa && ! dpkg-query -W veloxa"
        built = subprocess.run(
            ["mmdebstrap", "--mode=unshare", "--variant=apt", "--quiet",
             "--include=xvfb,xauth,xdotool,dbus",
             f"--customize-hook=copy-in {self.deb} /tmp",
             f'--customize-hook=chroot "$1" apt-get install --yes --quiet /tmp/{self.deb.name}',
             # The engine's sandbox (bubblewrap) needs the root to be a
             # mount point, as it is on a machine and in a container.
             f'--customize-hook=mount --rbind "$1" "$1" && chroot "$1" sh < {check}; s=$?; umount -l "$1"; exit $s',
             '--customize-hook=chroot "$1" apt-get purge --yes --quiet veloxa',
             f'--customize-hook=chroot "$1" sh -c "{gone}"',
             SUITE, "/dev/null", MIRROR],
            stdin=subprocess.DEVNULL, capture_output=True, text=True)
        self.assertEqual(built.returncode, 0, built.stdout[-4000:] + built.stderr[-4000:])


if __name__ == "__main__":
    PackageTest.cpack, PackageTest.build_dir = sys.argv[1:3]
    unittest.main(argv=sys.argv[:1])
