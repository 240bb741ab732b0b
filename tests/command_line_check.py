"""The real program's command line, by table: "--help" and "--version" print and exit
0, anything else prints the usage to standard error and exits 2, and none of them
opens a window (the check runs without a display: a program that tried to open one
would fail with another status and message)."""

import os
import re
import subprocess
import sys
import tempfile

binary = os.path.abspath(sys.argv[1])
cases = [
    (["--help"], 0, r"^Usage: vellowmere \[--help \| --version\]", "stdout"),
    (["-h"], 0, r"^Usage: vellowmere", "stdout"),
    (["--version"], 0, r"^vellowmere \d+\.\d+\.\d+ \(commit ([0-9a-f]{4,}|unknown)\)\n$", "stdout"),
    (["--bogus"], 2, r"unknown option '--bogus'\n\nUsage: vellowmere", "stderr"),
    (["--help", "extra"], 2, r"unknown option 'extra'", "stderr"),
]
env = dict(os.environ)
env.pop("DISPLAY", None)
env.pop("WAYLAND_DISPLAY", None)
failures = []
with tempfile.TemporaryDirectory() as folder:
    for arguments, status, pattern, stream in cases:
        result = subprocess.run([binary] + arguments, cwd=folder, env=env, capture_output=True,
                                text=True, timeout=20)
        text = result.stdout if stream == "stdout" else result.stderr
        if result.returncode != status or not re.search(pattern, text):
            failures.append("%s: status %d, %s %r" % (arguments, result.returncode, stream, text[:200]))
    # Nothing is written where the program was started.
    if os.listdir(folder):
        failures.append("files written in the starting folder: %s" % os.listdir(folder))
for failure in failures:
    print("FAILED:", failure)
sys.exit(1 if failures else 0)
