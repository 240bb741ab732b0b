#!/usr/bin/python3
"""Checks the generated sounds in runtime/dat/sounds/.

For every file the game plays: it exists under its exact name, has the named
container (.wav = 16-bit PCM, .mp3 = MPEG audio), is 22050 Hz mono, decodes, and
is short enough or long enough for its role. The decoded audio must not clip
(peak below -1 dBFS) and must carry no DC offset; one-shots must start and end
near silence; loops must run from their last sample into their first without a
jump; quiet footsteps must be clearly softer than the normal ones, and the
variants of a footstep set must really differ.

MP3 files are decoded with libmpg123 (what SDL2_mixer uses) with gapless
decoding, so the loop check sees exactly the samples the game will loop.

Usage: check_sounds.py [SOUNDS_DIR]      exit status 0 when everything passes
"""

import array
import ctypes
import ctypes.util
import math
import os
import subprocess
import sys

RATE = 22050

ONE_SHOTS = [
    "craft.wav", "fail.wav", "bckp.wav", "ui_confirm.wav", "enter_water.wav",
    "click.wav", "eat.wav", "drink.wav", "crunchy_click.mp3", "select.wav",
    "chalk.mp3", "start_fire.mp3", "cooked.mp3", "bear_trap.mp3",
    "lightning.mp3", "hit_alive.mp3", "human damaged.mp3", "cat.mp3",
    "frog.mp3", "zombie_angry.mp3", "zombie_idle_1.mp3", "zombie_idle_2.mp3",
    "movement/enter_water.wav", "movement/exit_water.mp3",
    "movement/water_wade.mp3",
]
STEP_SETS = {
    "grass": ["movement/grass1.wav", "movement/grass2.wav", "movement/grass3.wav"],
    "grass_quiet": ["movement/grass1_quiet.wav", "movement/grass2_quiet.wav",
                    "movement/grass3_quiet.wav"],
    "sand": ["movement/sand1.wav", "movement/sand2.wav", "movement/sand3.wav"],
    "rock": ["movement/rock_walk1.wav", "movement/rock_walk2.wav",
             "movement/rock_walk3.wav"],
    "wood": ["movement/wood1.wav", "movement/wood2.wav"],
}
AMBIENCE_LOOPS = ["rain.mp3", "crickets.mp3"]
STEADY_LOOPS = {"rain.mp3"}  # constant textures: the level must match across the seam
MUSIC_LOOPS = ["music/ambient12.wav", "music/night_zombos.wav",
               "music/daybreak_fields.wav", "music/long_night.wav"]

PEAK_LIMIT = 10 ** (-1 / 20)       # -1 dBFS
DC_LIMIT = 0.002                   # about -54 dBFS
EDGE_LIMIT = 0.01                  # one-shot first/last sample (-40 dBFS)
MUSIC_MAX_BYTES = 2 * 1024 * 1024
TOTAL_MAX_BYTES = 12 * 1024 * 1024

failures = []


def fail(name, msg):
    failures.append(f"{name}: {msg}")


def soxi(path, flag):
    return subprocess.run(["soxi", flag, path], capture_output=True, text=True,
                          check=True).stdout.strip()


def decode_sox(path):
    raw = subprocess.run(["sox", path, "-t", "raw", "-e", "signed-integer", "-b", "16",
                          "-c", "1", "-"], capture_output=True, check=True).stdout
    return array.array("h", raw)


def decode_mpg123(path):
    """Gapless decode through libmpg123; None when the library is missing."""
    name = ctypes.util.find_library("mpg123")
    if not name:
        return None
    lib = ctypes.CDLL(name)
    lib.mpg123_new.restype = ctypes.c_void_p
    lib.mpg123_new.argtypes = [ctypes.c_char_p, ctypes.POINTER(ctypes.c_int)]
    lib.mpg123_param.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_long, ctypes.c_double]
    lib.mpg123_open.argtypes = [ctypes.c_void_p, ctypes.c_char_p]
    lib.mpg123_format_none.argtypes = [ctypes.c_void_p]
    lib.mpg123_format.argtypes = [ctypes.c_void_p, ctypes.c_long, ctypes.c_int, ctypes.c_int]
    lib.mpg123_read.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_size_t,
                                ctypes.POINTER(ctypes.c_size_t)]
    lib.mpg123_close.argtypes = [ctypes.c_void_p]
    lib.mpg123_delete.argtypes = [ctypes.c_void_p]
    MPG123_ADD_FLAGS, MPG123_GAPLESS, MPG123_QUIET = 2, 0x40, 0x20
    MPG123_MONO, MPG123_ENC_SIGNED_16 = 1, 0xD0
    MPG123_DONE, MPG123_OK, MPG123_NEW_FORMAT = -12, 0, -11
    lib.mpg123_init()
    err = ctypes.c_int(0)
    mh = lib.mpg123_new(None, ctypes.byref(err))
    try:
        lib.mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0.0)
        lib.mpg123_format_none(mh)
        lib.mpg123_format(mh, RATE, MPG123_MONO, MPG123_ENC_SIGNED_16)
        if lib.mpg123_open(mh, path.encode()) != MPG123_OK:
            raise RuntimeError("mpg123 cannot open the file")
        out = array.array("h")
        buf = ctypes.create_string_buffer(65536)
        done = ctypes.c_size_t(0)
        while True:
            rc = lib.mpg123_read(mh, buf, len(buf), ctypes.byref(done))
            out.frombytes(buf.raw[:done.value])
            if rc == MPG123_DONE:
                break
            if rc not in (MPG123_OK, MPG123_NEW_FORMAT):
                raise RuntimeError(f"mpg123 read error {rc}")
        lib.mpg123_close(mh)
        return out
    finally:
        lib.mpg123_delete(mh)


def load(root, name):
    """Checks container and format, returns the decoded samples as floats."""
    path = os.path.join(root, name)
    if not os.path.isfile(path):
        fail(name, "missing")
        return None
    ext = os.path.splitext(name)[1]
    kind = soxi(path, "-t")
    if kind != ext[1:]:
        fail(name, f"container is {kind}, expected {ext[1:]}")
    if soxi(path, "-r") != str(RATE):
        fail(name, f"rate {soxi(path, '-r')}")
    if soxi(path, "-c") != "1":
        fail(name, f"{soxi(path, '-c')} channels")
    if ext == ".wav":
        if soxi(path, "-b") != "16" or "Signed Integer PCM" not in soxi(path, "-e"):
            fail(name, "not 16-bit PCM")
        pcm = decode_sox(path)
    else:
        pcm = decode_mpg123(path)
        if pcm is None:
            pcm = decode_sox(path)
    if len(pcm) == 0:
        fail(name, "decodes to nothing")
        return None
    return [s / 32768.0 for s in pcm]


def stats(x):
    peak = max(abs(v) for v in x)
    mean = sum(x) / len(x)
    rms = math.sqrt(sum(v * v for v in x) / len(x))
    return peak, mean, rms


def db(v):
    return 20 * math.log10(v) if v > 0 else -200.0


def check_level(name, x):
    peak, mean, rms = stats(x)
    if peak >= PEAK_LIMIT:
        fail(name, f"peak {db(peak):.2f} dBFS reaches -1 dBFS")
    if abs(mean) > DC_LIMIT:
        fail(name, f"DC offset {mean:.4f}")
    return peak, rms


def check_one_shot(name, x, lo, hi):
    dur = len(x) / RATE
    if not lo <= dur <= hi:
        fail(name, f"length {dur:.3f} s outside {lo}..{hi} s")
    if abs(x[0]) > EDGE_LIMIT or abs(x[-1]) > EDGE_LIMIT:
        fail(name, f"starts or ends on a jump ({x[0]:.4f} .. {x[-1]:.4f})")
    return check_level(name, x)


def check_loop(name, x, lo, hi):
    """Playing the file twice in a row must not reveal the join. At the seam the
    curvature (second difference, which a jump or a kink in the waveform makes
    large) must look like that of the samples around it and of the file as a
    whole; for steady textures the level on both sides must match too (music
    and chirps legitimately change level there)."""
    dur = len(x) / RATE
    if not lo <= dur <= hi:
        fail(name, f"loop length {dur:.3f} s outside {lo}..{hi} s")
    if abs(dur * RATE - round(dur) * RATE) > 0.5:
        fail(name, f"loop length {len(x)} samples is not a whole number of seconds "
                   "(encoder padding not removed?)")
    curve = [abs(x[i] - 2 * x[i - 1] + x[i - 2]) for i in range(2, len(x))]
    typical = sorted(curve)[int(len(curve) * 0.999)]
    seam = max(abs(x[0] - 2 * x[-1] + x[-2]), abs(x[1] - 2 * x[0] + x[-1]))
    local = max(curve[:64] + curve[-64:])
    if seam > 1.01 * typical + 1e-6:
        fail(name, f"seam curvature {seam:.4f} above the 99.9th percentile {typical:.4f}")
    if seam > 1.5 * local + 1e-4:
        fail(name, f"seam curvature {seam:.4f} stands out from the samples around it "
                   f"({local:.4f})")
    if name in STEADY_LOOPS:
        win = RATE // 10
        head = math.sqrt(sum(v * v for v in x[:win]) / win)
        tail = math.sqrt(sum(v * v for v in x[-win:]) / win)
        if abs(db(head) - db(tail)) > 3:
            fail(name, f"level jumps at the seam ({db(tail):.1f} -> {db(head):.1f} dBFS)")
    peak, rms = check_level(name, x)
    return peak, rms, seam, typical


def correlation(a, b):
    n = min(len(a), len(b))
    ab = sum(a[i] * b[i] for i in range(n))
    aa = sum(a[i] * a[i] for i in range(n))
    bb = sum(b[i] * b[i] for i in range(n))
    return ab / math.sqrt(aa * bb) if aa > 0 and bb > 0 else 1.0


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "runtime",
                                                                 "dat", "sounds")
    rows = []
    for name in ONE_SHOTS:
        x = load(root, name)
        if x is not None:
            peak, rms = check_one_shot(name, x, 0.05, 1.2)
            rows.append((name, len(x) / RATE, peak, rms, ""))

    step_rms = {}
    for kind, names in STEP_SETS.items():
        decoded = []
        for name in names:
            x = load(root, name)
            if x is None:
                continue
            peak, rms = check_one_shot(name, x, 0.08, 0.25)
            rows.append((name, len(x) / RATE, peak, rms, ""))
            step_rms.setdefault(kind, []).append(rms)
            decoded.append((name, x))
        for i in range(len(decoded)):
            for j in range(i + 1, len(decoded)):
                c = correlation(decoded[i][1], decoded[j][1])
                if abs(c) > 0.5:
                    fail(decoded[i][0], f"too similar to {decoded[j][0]} (correlation {c:.2f})")
    if "grass" in step_rms and "grass_quiet" in step_rms:
        loud = db(min(step_rms["grass"]))
        quiet = db(max(step_rms["grass_quiet"]))
        if loud - quiet < 10:
            fail("grass_quiet", f"only {loud - quiet:.1f} dB softer than the grass steps")

    for name, lo, hi in [(n, 20, 40) for n in AMBIENCE_LOOPS + MUSIC_LOOPS]:
        x = load(root, name)
        if x is not None:
            peak, rms, seam, typical = check_loop(name, x, lo, hi)
            rows.append((name, len(x) / RATE, peak, rms, f"seam curvature {seam:.4f} (p99.9 {typical:.4f})"))

    total = 0
    for dirpath, _, files in os.walk(root):
        for f in files:
            size = os.path.getsize(os.path.join(dirpath, f))
            total += size
            if os.path.basename(dirpath) == "music" and size > MUSIC_MAX_BYTES:
                fail(f, f"{size} bytes is over the music budget")
    if total > TOTAL_MAX_BYTES:
        fail("sounds", f"{total} bytes in total is over budget")

    for name, dur, peak, rms, note in rows:
        print(f"{name:32s} {dur:7.3f} s  peak {db(peak):6.1f} dBFS  rms {db(rms):6.1f} dBFS  {note}")
    print(f"total size {total / 1048576:.2f} MiB")
    for f in failures:
        print("FAIL", f)
    print("check_sounds:", "FAILED" if failures else "all good")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
