#!/usr/bin/python3
"""Runs a test program as a maintainer would by hand: from another folder and without ctest's environment. Run whole,
each test passes in a process and a data folder of its own; a failure and a crash fail the run and show their output,
and so does a filter that selects nothing; a listing and a single test, as ctest asks for them, stay GoogleTest's
own; a report and repeats keep their meaning.

Usage: check_by_hand.py PROGRAM, the test program of tests/testMain."""

import os
import pathlib
import re
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

PROGRAM = ""
# What ctest gives each test, and what the runner gives the processes it starts.
CTEST_VARIABLES = {"TEMBRIL_BUILD_DIR", "TEMBRIL_SOURCE_DIR", "ASAN_OPTIONS", "LSAN_OPTIONS", "TSAN_OPTIONS",
                   "TEMBRIL_TEST_RUNNER_CHILD"}
PASSING = ["FirstLeavesTraces", "SecondLeavesTracesToo", "FindsTheBuildAndTheSources"]
FAILING = ["DISABLED_Fails", "DISABLED_Aborts"]


class ByHand(unittest.TestCase):
    def setUp(self):
        folder = tempfile.TemporaryDirectory(prefix="tembril-by-hand-")
        self.addCleanup(folder.cleanup)
        self.folder = pathlib.Path(folder.name)

    def run_program(self, *arguments, one_core=False):
        environment = {name: value for name, value in os.environ.items()
                       if name not in CTEST_VARIABLES and not name.startswith("GTEST_")}
        # The tests' data folders go there too, so that what a run leaves behind shows.
        environment["TMPDIR"] = str(self.folder)
        # On one core the program runs one test at a time.
        first_core = {min(os.sched_getaffinity(0))}
        return subprocess.run([PROGRAM, *arguments], cwd=self.folder, env=environment, capture_output=True,
                              text=True, timeout=240,
                              preexec_fn=(lambda: os.sched_setaffinity(0, first_core)) if one_core else None)

    def closing_line(self, result):
        return result.stdout.rstrip("\n").splitlines()[-1]

    def test_run_whole_each_test_passes_alone(self):
        result = self.run_program()
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        for name in PASSING:
            self.assertIn(f"[       OK ] OwnProcess.{name} (", result.stdout)
        self.assertRegex(self.closing_line(result),
                         r"^\[==========\] 3 tests, each in a process of its own, .* s: 3 passed, 0 skipped, 0 failed\.$")
        self.assertEqual(list(self.folder.iterdir()), [], "a test's data folder was left behind")

    def test_a_failure_and_a_crash_fail_the_run_and_show_their_output(self):
        result = self.run_program("--gtest_also_run_disabled_tests")
        self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
        self.assertIn("[  FAILED  ] OwnProcess.DISABLED_Fails (exit code 1, ", result.stdout)
        self.assertIn("a failure the check asks for", result.stdout)
        self.assertIn("[  FAILED  ] OwnProcess.DISABLED_Aborts (killed by signal 6 ", result.stdout)
        self.assertRegex(self.closing_line(result), r": 3 passed, 0 skipped, 2 failed\.$")

    def test_fail_fast_starts_no_test_after_a_failure(self):
        result = self.run_program("--gtest_also_run_disabled_tests", "--gtest_fail_fast",
                                  "--gtest_filter=OwnProcess.DISABLED_*", one_core=True)
        self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
        self.assertNotIn("DISABLED_Aborts", result.stdout)
        self.assertRegex(self.closing_line(result), r": 0 passed, 0 skipped, 1 failed, 1 not run\.$")

    def test_ctests_listing_and_single_test_stay_in_one_process(self):
        listing = self.run_program("--gtest_list_tests")
        self.assertEqual(listing.stdout, "OwnProcess.\n" + "".join(f"  {name}\n" for name in PASSING + FAILING))
        single = self.run_program("--gtest_filter=OwnProcess.FirstLeavesTraces")
        self.assertEqual(single.returncode, 0, single.stdout + single.stderr)
        self.assertIn("[ RUN      ] OwnProcess.FirstLeavesTraces", single.stdout)
        self.assertNotIn("process of its own", single.stdout)

    def test_a_filter_that_matches_nothing_fails(self):
        result = self.run_program("--gtest_filter=OwnProcess.NoSuchTest")
        self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
        self.assertIn('No test of this program matches the filter "OwnProcess.NoSuchTest".', result.stderr)

    def test_an_xml_report_holds_every_test_and_each_failure(self):
        self.run_program("--gtest_also_run_disabled_tests", "--gtest_output=xml:reports/")
        report = ElementTree.parse(self.folder / "reports" / (pathlib.Path(PROGRAM).name + ".xml")).getroot()
        self.assertEqual((report.get("tests"), report.get("failures")), ("5", "2"))
        cases = {case.get("name"): case for case in report.iter("testcase")}
        self.assertEqual(list(cases), PASSING + FAILING)
        self.assertIsNone(cases["FirstLeavesTraces"].find("failure"))
        self.assertIn("a failure the check asks for", cases["DISABLED_Fails"].find("failure").text)
        self.assertRegex(cases["DISABLED_Aborts"].find("failure").get("message"), r"^killed by signal 6 ")

    def test_each_repeat_runs_every_test_afresh(self):
        for tests in (PASSING, PASSING[:1]):
            with self.subTest(tests=tests):
                result = self.run_program("--gtest_repeat=2",
                                          "--gtest_filter=" + ":".join(f"OwnProcess.{name}" for name in tests))
                self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
                for name in tests:
                    self.assertEqual(len(re.findall(rf"\[       OK \] OwnProcess\.{name} ", result.stdout)), 2)


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    outcome = unittest.main(exit=False).result
    # A check that ran nothing has not passed.
    sys.exit(0 if outcome.wasSuccessful() and outcome.testsRun > 0 else 1)
