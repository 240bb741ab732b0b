"""The real-window tests on a busy two-core machine: everything runs on two cores only
(this process, CTest, the tests, the game and the virtual displays are bound to the
first two cores this process may use, so a larger machine behaves like the two-core
one), two CPU-bound processes keep both cores busy, the end-to-end label runs three
times in a row with CTest, two tests at a time (as scripts/test runs them on two
cores), and the loops are stopped again, whatever happens. With --all-cores it keeps
this whole machine busy instead: one CPU-bound process on every core this process may
use, and CTest runs as many tests at a time as there are cores, so a fast machine is
tried at its full width with no core to spare. Every run must pass; the run times and
the machine's load are printed for the record.

Usage: busy_machine_check.py [--all-cores] <build folder> [runs] [extra ctest arguments...]
  e.g. busy_machine_check.py build 3            (the whole e2e label, three times)
       busy_machine_check.py build 1 -R prepared (one test once, to try the check)
       busy_machine_check.py --all-cores build 3 (every core busy, full width)
Run it through tests/with_display.sh when no display is set, as scripts/test does."""

import os
import subprocess
import sys
import time

CORES = 2


def load():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def main():
    argv = sys.argv[1:]
    all_cores = bool(argv) and argv[0] == "--all-cores"
    if all_cores:
        argv = argv[1:]
    if not argv:
        sys.exit(__doc__)
    build = os.path.abspath(argv[0])
    runs = int(argv[1]) if len(argv) > 1 else 3
    extra = argv[2:]
    cores = sorted(os.sched_getaffinity(0))
    if not all_cores:
        cores = cores[:CORES]
        os.sched_setaffinity(0, cores)  # inherited by everything started from here
    loops = [subprocess.Popen([sys.executable, "-c", "while True: pass"])
             for _ in cores]
    times = []
    try:
        for run in range(runs):
            began = time.time()
            result = subprocess.run(["ctest", "-L", "e2e", "--output-on-failure",
                                     "-j", str(len(cores))] + extra, cwd=build)
            times.append(time.time() - began)
            print("run %d of %d: %s in %.0f s (load average %s)" % (
                run + 1, runs, "passed" if result.returncode == 0 else "FAILED", times[-1],
                load()), flush=True)
            if result.returncode != 0:
                return 1
    finally:
        for loop in loops:
            loop.kill()
            loop.wait()
    print("all %d runs passed on %d cores with %d busy loops: %s" % (
        runs, len(cores), len(loops), ", ".join("%.0f s" % t for t in times)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
