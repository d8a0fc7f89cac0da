#!/usr/bin/python3
"""Plays one end-to-end script with the host and checks its answers.

Usage: play.py HOST SCRIPT. The host runs headless in a fresh data folder, with its working folder there too (so
screenshots land in it), and with the options on the script's first line when it starts with "#!options".
Each line of SCRIPT.expected is a shell-style pattern for one answer; a script line "#" is a comment. The exit
code is checked too: 1 when an answer is expected to be an error, else 0."""

import fnmatch
import pathlib
import shlex
import subprocess
import sys
import tempfile


def main():
    host, script = sys.argv[1], pathlib.Path(sys.argv[2])
    expected = script.with_suffix(".expected").read_text(encoding="utf-8").splitlines()
    lines = script.read_text(encoding="utf-8").splitlines()
    options = shlex.split(lines[0][len("#!options"):]) if lines and lines[0].startswith("#!options") else []
    with tempfile.TemporaryDirectory(prefix="tembril-e2e-") as folder:
        result = subprocess.run([host, "--headless", "--script", str(script.resolve()), "--data-dir",
                                 str(pathlib.Path(folder) / "data"), *options],
                                cwd=folder, capture_output=True, text=True, timeout=280)
    answers = result.stdout.splitlines()
    problems = []
    for index in range(max(len(answers), len(expected))):
        answer = answers[index] if index < len(answers) else "(no answer)"
        pattern = expected[index] if index < len(expected) else "(no more answers expected)"
        if not fnmatch.fnmatchcase(answer, pattern):
            problems.append(f"answer {index + 1}: {answer!r} does not match {pattern!r}")
    wanted_exit = 1 if any(p.startswith("error") for p in expected) else 0
    if result.returncode != wanted_exit:
        problems.append(f"exit code {result.returncode}, expected {wanted_exit}")
    if problems:
        sys.stderr.write(result.stderr[-4000:])
        sys.stderr.write("\n".join(problems) + "\n")
        return 1
    print(f"{script.name}: {len(answers)} answers as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main())
