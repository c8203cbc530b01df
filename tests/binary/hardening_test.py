# SPDX-License-Identifier: GPL-3.0-or-later
"""The program as built carries Debian's hardening: it is a
position-independent executable, its relocations are all made at start and
then made read-only (full RELRO), its functions with buffers on the stack
check their guard, and the C library's checked functions stand in for the
plain ones where the size of a buffer is known (fortify). Read from the
binary with readelf. Usage: hardening_test.py BINARY COMPILER"""
import re
import subprocess
import sys
import unittest


def readelf(*options):
    return subprocess.run(["readelf", "--wide", *options, HardeningTest.binary],
                          capture_output=True, text=True, check=True).stdout


def dynamic_flags(dynamic, tag):
    """The flags of a FLAGS or FLAGS_1 entry of the dynamic section."""
    found = re.search(r"\(" + tag + r"\)\s+Flags:([^\n]*)", dynamic)
    return found.group(1).split() if found else []


def imported_functions():
    """The names of the functions the binary takes from shared libraries."""
    names = set()
    for line in readelf("--dyn-syms").splitlines():
        fields = line.split()
        if len(fields) >= 8 and fields[3] == "FUNC" and fields[6] == "UND":
            names.add(fields[7].split("@")[0])
    return names


class HardeningTest(unittest.TestCase):
    binary = None
    compiler = None  # CMake's name for it: GNU, Clang

    def test_it_is_a_position_independent_executable(self):
        self.assertRegex(readelf("--file-header"), r"Type:\s+DYN\b")
        self.assertIn("PIE", dynamic_flags(readelf("--dynamic"), "FLAGS_1"))

    def test_its_relocations_are_made_at_start_and_then_read_only(self):
        self.assertIn("GNU_RELRO", readelf("--program-headers"))
        dynamic = readelf("--dynamic")
        flags, flags_1 = dynamic_flags(dynamic, "FLAGS"), dynamic_flags(dynamic, "FLAGS_1")
        self.assertTrue("BIND_NOW" in flags or "NOW" in flags_1, f"not bound at start: FLAGS {flags}, FLAGS_1 {flags_1}")

    def test_it_has_a_stack_protector(self):
        self.assertTrue("__stack_chk_fail" in imported_functions(), "__stack_chk_fail is never called")

    def test_it_calls_the_checked_functions_of_the_c_library(self):
        if HardeningTest.compiler == "Clang":
            # Debian's C library checks printf and its kin only where the
            # compiler can pass their arguments on (GCC's
            # __builtin_va_arg_pack), and every other call here has a size
            # known to fit: clang leaves nothing to check at run time.
            self.skipTest("clang calls no checked function with this C library")
        checked = {name for name in imported_functions() if re.fullmatch(r"__\w+_chk", name)} - {"__stack_chk_fail"}
        self.assertTrue(checked, "no checked function (__memcpy_chk, __snprintf_chk, ...) is called")


if __name__ == "__main__":
    HardeningTest.binary = sys.argv.pop(1)
    HardeningTest.compiler = sys.argv.pop(1)
    unittest.main()
