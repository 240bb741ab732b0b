"""The real-window tests on a busy two-core machine: everything runs on two cores only
(this process, CTest, the tests, the game and the virtual displays are bound to the
first two cores this process may use, so a larger machine behaves like the two-core
one), two CPU-bound processes keep both cores busy, the end-to-end label runs three
times in a row with CTest, two tests at a time (as scripts/test runs them on two
cores), and the loops are stopped again, whatever happens. Every run must pass; the run
times are printed for the record.

Usage: busy_machine_check.py <build folder> [runs] [extra ctest arguments...]
  e.g. busy_machine_check.py build 3            (the whole e2e label, three times)
       busy_machine_check.py build 1 -R prepared (one test once, to try the check)
Run it through tests/with_display.sh when no display is set, as scripts/test does."""

import os
import subprocess
import sys
import time

CORES = 2


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    build = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    extra = sys.argv[3:]
    cores = sorted(os.sched_getaffinity(0))[:CORES]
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
            print("run %d of %d: %s in %.0f s" % (run + 1, runs,
                                                 "passed" if result.returncode == 0
                                                 else "FAILED", times[-1]), flush=True)
            if result.returncode != 0:
                return 1
    finally:
        for loop in loops:
            loop.kill()
            loop.wait()
    print("all %d runs passed on cores %s with %d busy loops: %s" % (
        runs, cores, len(loops), ", ".join("%.0f s" % t for t in times)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
