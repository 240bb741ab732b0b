"""The real-window tests on a busy machine: starts two CPU-bound processes (one busy
loop per core of a two-core machine), runs the end-to-end label three times in a row
with CTest and stops the loops again, whatever happens. Every run must pass; the run
times are printed for the record.

Usage: busy_machine_check.py <build folder> [runs] [extra ctest arguments...]
  e.g. busy_machine_check.py build 3            (the whole e2e label, three times)
       busy_machine_check.py build 1 -R prepared (one test once, to try the check)
Run it through tests/with_display.sh when no display is set, as scripts/test does."""

import os
import subprocess
import sys
import time

BUSY_LOOPS = 2


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    build = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    extra = sys.argv[3:]
    loops = [subprocess.Popen([sys.executable, "-c", "while True: pass"])
             for _ in range(BUSY_LOOPS)]
    times = []
    try:
        for run in range(runs):
            began = time.time()
            result = subprocess.run(["ctest", "-L", "e2e", "--output-on-failure"] + extra,
                                    cwd=build)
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
    print("all %d runs passed with %d busy loops: %s" % (
        runs, BUSY_LOOPS, ", ".join("%.0f s" % t for t in times)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
