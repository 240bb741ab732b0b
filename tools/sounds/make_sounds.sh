#!/bin/bash
# Regenerates every sound effect, ambience loop and music track of the game
# into runtime/dat/sounds/ from nothing but sox synthesis and lame encoding.
#
#   tools/sounds/make_sounds.sh            everything, from scratch
#   tools/sounds/make_sounds.sh rain cat   only the named groups (see ALL below)
#
# Output: 22050 Hz mono. .wav files are 16-bit PCM, .mp3 files are 96 kbit/s CBR
# with the LAME gapless header (encoder delay and padding), so decoders that
# honour it (mpg123, used by SDL2_mixer) give back the exact sample count and the
# two ambience loops stay seamless.
#
# Determinism: sox runs with -R, which seeds its noise generator with a fixed
# value, and without dither (-D); lame output depends only on its input. Every
# noise burst is cut from a different offset of that fixed noise so that
# variants differ. Random event times (rain drops) come from a small
# Park-Miller generator with a fixed seed in awk. Running the script twice gives
# byte-identical files with the same sox and lame versions.
#
# The helpers noise, bp and calc return effect arguments that are meant to be
# split into words, so unquoted $(...) and $var are deliberate throughout.
# shellcheck disable=SC2046,SC2086
set -eu

ROOT=$(cd "$(dirname "$0")/../.." && pwd)
OUT="$ROOT/runtime/dat/sounds"
SR=22050
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
T="$TMP"

# ---------------------------------------------------------------- helpers ---

# sox in repeatable mode without dither; any clipping anywhere aborts the build
# because a clipped intermediate would end up as a click in the result.
sx() {
    if ! sox -R -D -V2 "$@" 2>"$T/sox.err"; then
        cat "$T/sox.err" >&2
        echo "make_sounds: sox failed: $*" >&2
        exit 1
    fi
    if grep -qi clipped "$T/sox.err"; then
        cat "$T/sox.err" >&2
        echo "make_sounds: clipping in: sox $*" >&2
        exit 1
    fi
}

# gen OUT EFFECTS...: synthesise into a 32-bit temporary file at the house rate.
gen() {
    local out=$1
    shift
    sx -r $SR -c 1 -n "$out" "$@"
}

# mix OUT IN...: sum the inputs at unity gain (shorter inputs are padded).
mix() {
    local out=$1
    shift
    if [ $# -eq 1 ]; then
        sx "$1" "$out"
        return
    fi
    local args=()
    for f in "$@"; do
        args+=(-v 1 "$f")
    done
    sx -m "${args[@]}" "$out"
}

# calc EXPR: floating-point arithmetic for the shell.
calc() {
    awk "BEGIN { printf \"%.6f\", $* }"
}

# noise TYPE OFFSET LEN: synth arguments for LEN seconds of noise taken OFFSET
# seconds into the fixed noise sequence (different offsets give different
# bursts, the same offset gives the same burst on every run).
noise() {
    echo "synth -n $(calc "$2 + $3") $1 trim $2 $3"
}

# hz NOTE: frequency of a note name (A4 = 440 Hz, sharps '#', flats 'b'),
# rounded to a multiple of 1/8 Hz. Every note then completes a whole number of
# cycles in 8 s, so tied notes that cross-fade between chords (which start on an
# 8 s grid) stay in phase instead of cancelling, and the music loops wrap
# without a phase jump.
hz() {
    awk -v n="$1" 'BEGIN {
        base["C"] = -9; base["D"] = -7; base["E"] = -5; base["F"] = -4
        base["G"] = -2; base["A"] = 0; base["B"] = 2
        s = base[substr(n, 1, 1)]; rest = substr(n, 2)
        while (substr(rest, 1, 1) == "#" || substr(rest, 1, 1) == "b") {
            s += (substr(rest, 1, 1) == "#") ? 1 : -1; rest = substr(rest, 2)
        }
        s += 12 * (rest - 4)
        f = 440 * exp(log(2) * s / 12)
        printf "%.3f", int(f * 8 + 0.5) / 8
    }'
}

# bp LOW HIGH: effect arguments for a gentle band-pass (two 2-pole high-passes
# and two 2-pole low-passes, no resonance), softer-edged than a brick wall.
bp() {
    echo "highpass $1 highpass $1 lowpass $2 lowpass $2"
}

# finish IN NAME PEAK_DB FADE_OUT: the last step for a one-shot. Removes DC and
# sub-bass (20 Hz high-pass), applies a 2 ms fade-in and a short half-sine
# fade-out so the sound never starts or stops on a jump, normalises the peak
# (kept at -3 dBFS or lower, which leaves room for MP3 overshoot below the
# -1 dBFS limit), and writes NAME (.wav as 16-bit PCM, .mp3 through lame).
finish() {
    local in=$1 name=$2 peak=$3 fo=$4 lead=0
    # MP3 spreads the quantisation noise of a sharp attack a few milliseconds
    # backwards (pre-echo); 10 ms of silence in front keeps that off the very
    # first samples so the decoded sound still starts from silence.
    case "$name" in *.mp3) lead=0.01 ;; esac
    sx "$in" "$T/fin.sox" highpass 20 fade h 0.002 0 "$fo" norm "$peak" pad "$lead"
    store "$T/fin.sox" "$name"
}

# store IN NAME: write a finished signal under runtime/dat/sounds/NAME.
store() {
    local in=$1 name=$2
    mkdir -p "$(dirname "$OUT/$name")"
    case "$name" in
        *.wav) sx "$in" -b 16 -e signed-integer "$OUT/$name" ;;
        *.mp3)
            sx "$in" -b 16 -e signed-integer "$T/enc.wav"
            lame --silent --cbr -b 96 --noreplaygain -m m "$T/enc.wav" "$OUT/$name"
            ;;
        *) echo "make_sounds: unknown format: $name" >&2; exit 1 ;;
    esac
}

# loop_wrap IN OUT LEN_SAMPLES: fold everything after LEN (note releases,
# reverb tails) back onto the start. For a sum of notes this is exactly what an
# endlessly repeating performance sounds like, so the end runs into the start
# without a seam.
loop_wrap() {
    local in=$1 out=$2 len=$3 total x
    total=$(soxi -s "$in")
    x=$((total - len))
    if [ "$x" -le 0 ] || [ "$x" -ge "$len" ]; then
        echo "make_sounds: loop_wrap needs a tail shorter than the loop" >&2
        exit 1
    fi
    sx "$in" "$T/w_head.sox" trim 0s "${x}s"
    sx "$in" "$T/w_tail.sox" trim "${len}s"
    mix "$T/w_fold.sox" "$T/w_head.sox" "$T/w_tail.sox"
    sx "$in" "$T/w_mid.sox" trim "${x}s" "$((len - x))s"
    sx "$T/w_fold.sox" "$T/w_mid.sox" "$out"
}

# loop_xfade IN OUT LEN_SAMPLES FADE_SAMPLES: for steady noise textures. IN must
# be at least LEN + FADE long. The last FADE samples before the seam are the
# ones that in the source run straight on into sample LEN, and the start is an
# equal-power (quarter-sine) cross-fade from that continuation into the
# original beginning, so the level stays constant and the seam is continuous.
loop_xfade() {
    local in=$1 out=$2 len=$3 xf=$4
    sx "$in" "$T/x_head.sox" trim 0s "${xf}s" fade q "${xf}s"
    sx "$in" "$T/x_tail.sox" trim "${len}s" "${xf}s" fade q 0 "${xf}s" "${xf}s"
    mix "$T/x_fold.sox" "$T/x_head.sox" "$T/x_tail.sox"
    sx "$in" "$T/x_mid.sox" trim "${xf}s" "$((len - xf))s"
    sx "$T/x_fold.sox" "$T/x_mid.sox" "$out"
}

# --------------------------------------------------------- building blocks ---

# A soft water bubble: a sine that glides upward while it fades.
bubble() { # OUT START LEN F1 F2 VOL
    gen "$1" synth -n "$3" sine "$4/$5" vol "$6" fade h 0.004 0 "$(calc "$3 * 0.6")" pad "$2"
}

# A bright, quickly decaying metallic/bell partial.
ping() { # OUT START LEN FREQ VOL
    gen "$1" synth -n "$3" sine "$4" vol "$5" fade l 0.002 0 "$3" pad "$2"
}

# ------------------------------------------------------------- interface ---

make_click() {
    # A dry tick: a 2.4 kHz ping over a 4 ms noise spike.
    ping "$T/a.sox" 0 0.03 2400 0.5
    gen "$T/b.sox" $(noise whitenoise 0.11 0.004) vol 0.4 highpass 2500
    mix "$T/m.sox" "$T/a.sox" "$T/b.sox"
    sx "$T/m.sox" "$T/m2.sox" pad 0 0.025
    finish "$T/m2.sox" click.wav -6 0.01
}

make_select() {
    # Softer and lower than the click: a rounded triangle blip (also the step
    # sound of tiles that cannot be walked on).
    gen "$T/a.sox" synth -n 0.07 triangle 880 vol 0.5 lowpass 3000 fade l 0.003 0 0.07
    gen "$T/b.sox" synth -n 0.05 sine 1320 vol 0.15 fade l 0.002 0 0.05
    mix "$T/m.sox" "$T/a.sox" "$T/b.sox"
    finish "$T/m.sox" select.wav -9 0.02
}

make_ui_confirm() {
    # Two rising chime notes, E6 then A6, the second ringing longer.
    ping "$T/a.sox" 0 0.12 "$(hz E6)" 0.4
    ping "$T/b.sox" 0.07 0.22 "$(hz A6)" 0.4
    gen "$T/c.sox" synth -n 0.22 sine "$(hz A5)" vol 0.15 fade l 0.004 0 0.22 pad 0.07
    mix "$T/m.sox" "$T/a.sox" "$T/b.sox" "$T/c.sox"
    finish "$T/m.sox" ui_confirm.wav -6 0.03
}

make_collect() {
    # Picking something up: a short upward swoop and a bright ding.
    gen "$T/a.sox" synth -n 0.06 sine 500/950 vol 0.4 fade h 0.004 0 0.03
    ping "$T/b.sox" 0.05 0.22 "$(hz E6)" 0.35
    ping "$T/c.sox" 0.05 0.16 "$(hz B6)" 0.12
    gen "$T/d.sox" $(noise pinknoise 0.3 0.05) vol 0.2 $(bp 1500 6000) fade h 0.005 0 0.04
    mix "$T/m.sox" "$T/a.sox" "$T/b.sox" "$T/c.sox" "$T/d.sox"
    finish "$T/m.sox" bckp.wav -5 0.03
}

make_fail() {
    # A low two-step buzz going down: a square wave tamed by a low-pass.
    gen "$T/a.sox" synth -n 0.13 square 196 vol 0.3 lowpass 1400 lowpass 1400 fade h 0.005 0 0.02
    gen "$T/b.sox" synth -n 0.18 square 147 vol 0.3 lowpass 1100 lowpass 1100 fade h 0.005 0 0.08 pad 0.14
    mix "$T/m.sox" "$T/a.sox" "$T/b.sox"
    finish "$T/m.sox" fail.wav -6 0.03
}

# knock OUT START CENTRE OFFSET VOL: a wooden/stone knock (band of noise plus a
# falling low sine), the body of hammer taps and footsteps on rock.
knock() {
    gen "$T/k1.sox" $(noise whitenoise "$4" 0.06) vol "$5" bandpass "$3" 1.5q bandpass "$3" 1.5q fade l 0.001 0 0.06
    gen "$T/k2.sox" synth -n 0.07 sine "$(calc "$3 / 5")/$(calc "$3 / 8")" vol "$(calc "$5 * 0.5")" fade l 0.002 0 0.07
    mix "$T/k3.sox" "$T/k1.sox" "$T/k2.sox"
    sx "$T/k3.sox" "$1" pad "$2"
}

make_craft() {
    # Two hammer taps on the work, then a bright major-triad chime: made it.
    knock "$T/a.sox" 0 1200 0.2 0.5
    knock "$T/b.sox" 0.15 1000 0.5 0.45
    ping "$T/c.sox" 0.3 0.45 "$(hz C6)" 0.22
    ping "$T/d.sox" 0.3 0.45 "$(hz E6)" 0.18
    ping "$T/e.sox" 0.3 0.45 "$(hz G6)" 0.15
    ping "$T/f.sox" 0.3 0.3 "$(hz C7)" 0.06
    mix "$T/m.sox" "$T/a.sox" "$T/b.sox" "$T/c.sox" "$T/d.sox" "$T/e.sox" "$T/f.sox"
    finish "$T/m.sox" craft.wav -4 0.05
}

make_crunchy_click() {
    # A gritty click: grainy band of noise over a short 900 Hz ping.
    gen "$T/a.sox" $(noise whitenoise 0.7 0.06) vol 0.5 $(bp 1800 7000) tremolo 90 90 fade l 0.001 0 0.06
    ping "$T/b.sox" 0 0.04 900 0.35
    mix "$T/m.sox" "$T/a.sox" "$T/b.sox"
    sx "$T/m.sox" "$T/m2.sox" pad 0 0.04
    finish "$T/m2.sox" crunchy_click.mp3 -4 0.02
}

# -------------------------------------------------------------- actions ---

make_eat() {
    # Three crunchy bites: grainy noise bursts with a duller chewing body.
    local i=0 files=() start len off
    for bite in "0 0.08 1.1 47" "0.16 0.07 1.4 61" "0.33 0.09 1.8 53"; do
        set -- $bite
        start=$1 len=$2 off=$3
        gen "$T/e$i.sox" $(noise whitenoise "$off" "$len") vol 0.5 $(bp 1200 6000) tremolo "$4" 85 fade l 0.002 0 "$len" pad "$start"
        gen "$T/f$i.sox" $(noise brownnoise "$off" "$len") vol 0.5 lowpass 700 fade h 0.005 0 "$len" pad "$start"
        files+=("$T/e$i.sox" "$T/f$i.sox")
        i=$((i + 1))
    done
    mix "$T/m.sox" "${files[@]}"
    sx "$T/m.sox" "$T/m2.sox" pad 0 0.05
    finish "$T/m2.sox" eat.wav -4 0.03
}

make_drink() {
    # Two gulps: low sines gliding up, each with a little throat noise.
    gen "$T/a.sox" synth -n 0.11 sine 170/380 vol 0.5 fade h 0.015 0 0.06
    gen "$T/b.sox" synth -n 0.12 sine 160/360 vol 0.5 fade h 0.015 0 0.07 pad 0.28
    gen "$T/c.sox" $(noise brownnoise 2.0 0.1) vol 0.3 lowpass 900 fade h 0.02 0 0.06
    gen "$T/d.sox" $(noise brownnoise 2.3 0.1) vol 0.3 lowpass 900 fade h 0.02 0 0.06 pad 0.28
    bubble "$T/e.sox" 0.16 0.04 500 1100 0.15
    mix "$T/m.sox" "$T/a.sox" "$T/b.sox" "$T/c.sox" "$T/d.sox" "$T/e.sox"
    sx "$T/m.sox" "$T/m2.sox" pad 0 0.04
    finish "$T/m2.sox" drink.wav -4 0.03
}

make_chalk() {
    # Two chalk strokes: stick-slip scratching (fast tremolo on a high band of
    # noise) with a faint squeak.
    gen "$T/a.sox" $(noise whitenoise 3.0 0.22) vol 0.5 $(bp 2500 8000) tremolo 31 70 fade h 0.02 0 0.06
    gen "$T/b.sox" $(noise whitenoise 3.4 0.2) vol 0.5 $(bp 2200 7500) tremolo 37 70 fade h 0.02 0 0.06 pad 0.27
    gen "$T/c.sox" synth -n 0.18 sine 3300/3000 vol 0.03 fade h 0.03 0 0.05 pad 0.02
    mix "$T/m.sox" "$T/a.sox" "$T/b.sox" "$T/c.sox"
    finish "$T/m.sox" chalk.mp3 -5 0.03
}

make_start_fire() {
    # Lighter flick (click and sparks), then the flame catching: a swelling
    # low rush of noise with crackles.
    gen "$T/a.sox" $(noise whitenoise 4.0 0.006) vol 0.5 highpass 2000
    gen "$T/b.sox" $(noise whitenoise 4.1 0.08) vol 0.3 $(bp 3000 9000) tremolo 70 90 fade l 0.001 0 0.08 pad 0.01
    gen "$T/c.sox" $(noise pinknoise 4.5 0.8) vol 0.6 lowpass 1400 highpass 120 fade q 0.25 0 0.5 pad 0.1
    gen "$T/d.sox" $(noise whitenoise 5.4 0.7) vol 0.25 $(bp 1500 6000) tremolo 19 95 tremolo 7 80 fade q 0.3 0 0.4 pad 0.2
    mix "$T/m.sox" "$T/a.sox" "$T/b.sox" "$T/c.sox" "$T/d.sox"
    finish "$T/m.sox" start_fire.mp3 -3 0.08
}

make_cooked() {
    # Sizzling meat settling down, then a soft two-note "done" chime.
    gen "$T/a.sox" $(noise whitenoise 6.0 0.95) vol 0.4 $(bp 2500 9000) tremolo 23 80 tremolo 37 60 fade h 0.05 0 0.7
    gen "$T/b.sox" $(noise brownnoise 6.0 0.9) vol 0.3 lowpass 500 fade h 0.05 0 0.6
    ping "$T/c.sox" 0.55 0.35 "$(hz G5)" 0.2
    ping "$T/d.sox" 0.7 0.4 "$(hz C6)" 0.2
    mix "$T/m.sox" "$T/a.sox" "$T/b.sox" "$T/c.sox" "$T/d.sox"
    finish "$T/m.sox" cooked.mp3 -4 0.06
}

make_bear_trap() {
    # Metal jaws snapping shut: a hard transient, inharmonic ringing partials
    # of steel (each with its own decay) and a dull thunk of the base plate,
    # then a little spring rattle.
    gen "$T/a.sox" $(noise whitenoise 7.0 0.012) vol 0.6 highpass 1000 fade l 0 0 0.012
    ping "$T/b.sox" 0.002 0.5 1130 0.18
    ping "$T/c.sox" 0.002 0.35 1817 0.15
    ping "$T/d.sox" 0.002 0.25 2871 0.12
    ping "$T/e.sox" 0.002 0.18 4133 0.1
    gen "$T/f.sox" synth -n 0.1 sine 110/60 vol 0.5 fade l 0.002 0 0.1
    gen "$T/g.sox" $(noise whitenoise 7.3 0.15) vol 0.2 $(bp 3000 8000) tremolo 45 100 fade l 0.002 0 0.15 pad 0.09
    mix "$T/m.sox" "$T/a.sox" "$T/b.sox" "$T/c.sox" "$T/d.sox" "$T/e.sox" "$T/f.sox" "$T/g.sox"
    sx "$T/m.sox" "$T/m2.sox" trim 0 0.55
    finish "$T/m2.sox" bear_trap.mp3 -3 0.1
}

make_lightning() {
    # A thunder crack: broadband crack, a tearing mid band, and a rolling low
    # rumble that decays over the second.
    gen "$T/a.sox" $(noise whitenoise 8.0 0.06) vol 0.6 highpass 800 fade l 0 0 0.06
    gen "$T/b.sox" $(noise whitenoise 8.2 0.5) vol 0.4 $(bp 400 2500) tremolo 13 70 fade l 0.005 0 0.5
    gen "$T/c.sox" $(noise brownnoise 8.8 1.12) vol 0.9 lowpass 220 lowpass 220 tremolo 3 40 fade q 0.05 0 0.95
    gen "$T/d.sox" $(noise brownnoise 10.1 1.05) vol 0.6 $(bp 150 900) tremolo 5 60 fade q 0.08 0 0.85 pad 0.05
    mix "$T/m.sox" "$T/a.sox" "$T/b.sox" "$T/c.sox" "$T/d.sox"
    finish "$T/m.sox" lightning.mp3 -3 0.3
}

make_hit_alive() {
    # A body blow: falling low sine punch, a short muffled slap.
    gen "$T/a.sox" synth -n 0.18 sine 160/55 vol 0.6 fade l 0.002 0 0.18
    gen "$T/b.sox" $(noise whitenoise 9.0 0.05) vol 0.4 $(bp 300 2500) fade l 0.001 0 0.05
    gen "$T/c.sox" $(noise brownnoise 9.1 0.12) vol 0.4 lowpass 600 fade l 0.003 0 0.12
    mix "$T/m.sox" "$T/a.sox" "$T/b.sox" "$T/c.sox"
    sx "$T/m.sox" "$T/m2.sox" pad 0 0.05
    finish "$T/m2.sox" hit_alive.mp3 -3 0.04
}

# voice OUT LEN FREQ BEND FORMANT1 FORMANT2 TREMOLO: a throaty voice — a
# sawtooth pitch contour (sox bend) shaped by two vowel formants.
voice() {
    local out=$1 len=$2 f=$3 bend=$4 f1=$5 f2=$6 trem=$7
    gen "$T/v0.sox" synth -n "$len" sawtooth "$f" vol 0.12 bend $bend tremolo $trem
    sx "$T/v0.sox" "$T/v1.sox" bandpass "$f1" 2.5q
    sx "$T/v0.sox" "$T/v2.sox" bandpass "$f2" 3q vol 0.6
    sx "$T/v0.sox" "$T/v3.sox" lowpass 400 vol 0.6
    mix "$out" "$T/v1.sox" "$T/v2.sox" "$T/v3.sox"
}

make_human_damaged() {
    # A pained "uh!": falling pitch, 'uh' formants, breathy edge.
    voice "$T/a.sox" 0.32 150 "0.02,-450,0.28" 640 1190 "11 15"
    gen "$T/b.sox" $(noise whitenoise 10.0 0.25) vol 0.12 $(bp 500 3000) fade h 0.01 0 0.2
    mix "$T/m.sox" "$T/a.sox" "$T/b.sox"
    sx "$T/m.sox" "$T/m2.sox" fade h 0.015 0 0.2
    finish "$T/m2.sox" "human damaged.mp3" -3 0.05
}

make_cat() {
    # "Mee-ow": pitch rises then falls, 'ee' opening to 'ow'.
    voice "$T/a.sox" 0.7 520 "0.03,+350,0.22 0,-750,0.4" 900 2600 "6 10"
    sx "$T/a.sox" "$T/m.sox" fade h 0.06 0 0.2
    finish "$T/m.sox" cat.mp3 -3 0.05
}

make_frog() {
    # "Rib-bit": two buzzy croaks, a low pulse train shaped like a throat sac.
    gen "$T/a.sox" synth -n 0.16 sawtooth 140 vol 0.3 synth square amod 28 $(bp 250 1500) fade h 0.01 0 0.04
    gen "$T/b.sox" synth -n 0.14 sawtooth 175 vol 0.3 synth square amod 32 $(bp 300 1800) fade h 0.01 0 0.04 pad 0.24
    mix "$T/m.sox" "$T/a.sox" "$T/b.sox"
    finish "$T/m.sox" frog.mp3 -3 0.03
}

make_zombie_angry() {
    # A snarling roar: two detuned rough voices rising and falling, a fast
    # growl tremolo, overdriven, with breath noise.
    voice "$T/a.sox" 1.0 95 "0.05,+500,0.3 0.2,-700,0.4" 700 1100 "27 60"
    voice "$T/b.sox" 1.0 97 "0.05,+480,0.3 0.2,-680,0.4" 750 1220 "23 50"
    gen "$T/c.sox" $(noise pinknoise 11.0 1.0) vol 0.2 $(bp 300 3000) tremolo 27 70
    mix "$T/m.sox" "$T/a.sox" "$T/b.sox" "$T/c.sox"
    sx "$T/m.sox" "$T/m2.sox" vol 0.5 overdrive 12 vol 0.6 lowpass 3500 fade h 0.08 0 0.35
    finish "$T/m2.sox" zombie_angry.mp3 -3 0.05
}

make_zombie_idle_1() {
    # A long hollow moan sinking in pitch ('oo' formants, slow wobble).
    voice "$T/a.sox" 1.1 118 "0.1,-350,0.9" 330 870 "5 35"
    gen "$T/b.sox" $(noise pinknoise 12.0 1.1) vol 0.1 $(bp 200 1200)
    mix "$T/m.sox" "$T/a.sox" "$T/b.sox"
    sx "$T/m.sox" "$T/m2.sox" fade h 0.2 0 0.4
    finish "$T/m2.sox" zombie_idle_1.mp3 -4 0.05
}

make_zombie_idle_2() {
    # A gurgling groan: low and wet ('aw' formants with a 13 Hz gurgle).
    voice "$T/a.sox" 0.9 86 "0.05,+200,0.3 0,-400,0.5" 570 840 "13 75"
    gen "$T/b.sox" $(noise brownnoise 13.0 0.9) vol 0.3 lowpass 600 tremolo 9 60
    mix "$T/m.sox" "$T/a.sox" "$T/b.sox"
    sx "$T/m.sox" "$T/m2.sox" fade h 0.12 0 0.3
    finish "$T/m2.sox" zombie_idle_2.mp3 -4 0.05
}

# ------------------------------------------------------------------ water ---

# splash OUT OFFSET LEN LOWPASS: a burst of filtered noise with a cluster of
# rising bubbles, the common core of the water sounds.
splash() {
    local out=$1 off=$2 len=$3 lp=$4
    gen "$T/s1.sox" $(noise whitenoise "$off" "$len") vol 0.5 $(bp 250 "$lp") tremolo 17 40 fade h 0.01 0 "$(calc "$len * 0.8")"
    bubble "$T/s2.sox" 0.03 0.05 420 1000 0.25
    bubble "$T/s3.sox" 0.09 0.04 600 1400 0.2
    bubble "$T/s4.sox" 0.15 0.06 350 800 0.2
    bubble "$T/s5.sox" 0.22 0.04 700 1500 0.15
    mix "$out" "$T/s1.sox" "$T/s2.sox" "$T/s3.sox" "$T/s4.sox" "$T/s5.sox"
}

make_water() {
    # Stepping into the lake (also the interface "splash").
    splash "$T/a.sox" 14.0 0.45 3000
    finish "$T/a.sox" movement/enter_water.wav -4 0.1
    splash "$T/b.sox" 14.7 0.55 3800
    gen "$T/c.sox" $(noise brownnoise 15.5 0.3) vol 0.5 lowpass 500 fade h 0.01 0 0.25
    mix "$T/m.sox" "$T/b.sox" "$T/c.sox"
    finish "$T/m.sox" enter_water.wav -3 0.1

    # Climbing out: a smaller splash and water dripping off.
    gen "$T/d.sox" $(noise whitenoise 16.0 0.25) vol 0.5 $(bp 300 2500) fade h 0.02 0 0.2
    bubble "$T/e.sox" 0.28 0.03 1100 2300 0.25
    bubble "$T/f.sox" 0.41 0.03 1300 2600 0.18
    bubble "$T/g.sox" 0.55 0.03 1000 2100 0.12
    mix "$T/m.sox" "$T/d.sox" "$T/e.sox" "$T/f.sox" "$T/g.sox"
    sx "$T/m.sox" "$T/m2.sox" pad 0 0.04
    finish "$T/m2.sox" movement/exit_water.mp3 -4 0.03

    # Wading: a slow low slosh swelling and settling, with a few low bubbles.
    gen "$T/h.sox" $(noise whitenoise 17.0 0.55) vol 0.5 $(bp 150 1300) tremolo 8 45 fade q 0.15 0 0.35
    bubble "$T/i.sox" 0.12 0.07 250 600 0.2
    bubble "$T/j.sox" 0.3 0.06 300 700 0.15
    mix "$T/m.sox" "$T/h.sox" "$T/i.sox" "$T/j.sox"
    finish "$T/m.sox" movement/water_wade.mp3 -5 0.05
}

# -------------------------------------------------------------- footsteps ---

# grass_step N OFFSET LOW HIGH TREM DELAY: a rustle of two overlapping brushes
# (foot landing, then rolling off); the quiet variant is duller and 14 dB lower.
grass_step() {
    local n=$1 off=$2 lo=$3 hi=$4 trem=$5 delay=$6
    gen "$T/a.sox" $(noise whitenoise "$off" 0.09) vol 0.5 highpass "$lo" highpass "$lo" lowpass "$hi" tremolo "$trem" 60 fade q 0.006 0 0.08
    gen "$T/b.sox" $(noise whitenoise "$(calc "$off + 0.3")" 0.1) vol 0.3 highpass "$(calc "$lo * 0.8")" lowpass "$hi" tremolo "$(calc "$trem * 1.4")" 70 fade q 0.01 0 0.09 pad "$delay"
    mix "$T/m.sox" "$T/a.sox" "$T/b.sox"
    finish "$T/m.sox" "movement/grass$n.wav" -6 0.02
    sx "$T/m.sox" "$T/q.sox" lowpass 4000
    finish "$T/q.sox" "movement/grass${n}_quiet.wav" -20 0.02
}

# sand_step N OFFSET CENTRE TREM1 TREM2 LEN: a gritty crunch — noise chopped
# into grains by two fast tremolos, with a soft low compression thud.
sand_step() {
    local n=$1 off=$2 c=$3 t1=$4 t2=$5 len=$6
    gen "$T/a.sox" $(noise whitenoise "$off" "$len") vol 0.5 $(bp "$(calc "$c * 0.5")" "$(calc "$c * 2")") tremolo "$t1" 85 tremolo "$t2" 60 fade q 0.01 0 "$(calc "$len * 0.7")"
    gen "$T/b.sox" $(noise brownnoise "$off" 0.08) vol 0.4 lowpass 500 fade h 0.005 0 0.06
    mix "$T/m.sox" "$T/a.sox" "$T/b.sox"
    finish "$T/m.sox" "movement/sand$n.wav" -6 0.02
}

# rock_step N OFFSET CENTRE SCUFF: a hard heel knock on stone plus a lighter
# toe scuff SCUFF seconds later.
rock_step() {
    local n=$1 off=$2 c=$3 scuff=$4
    gen "$T/a.sox" $(noise whitenoise "$off" 0.003) vol 0.1 highpass 3000
    knock "$T/b.sox" 0 "$c" "$(calc "$off + 0.1")" 1
    knock "$T/c.sox" "$scuff" "$(calc "$c * 1.3")" "$(calc "$off + 0.2")" 0.4
    mix "$T/m.sox" "$T/a.sox" "$T/b.sox" "$T/c.sox"
    sx "$T/m.sox" "$T/m2.sox" pad 0 0.02
    finish "$T/m2.sox" "movement/rock_walk$n.wav" -4 0.02
}

# wood_step N OFFSET CENTRE BOOM: a dull knock on hollow floorboards — a
# band of noise around CENTRE, the boom of the cavity below (a low sine at
# BOOM Hz dying away) and a faint second board answering.
wood_step() {
    local n=$1 off=$2 c=$3 boom=$4
    gen "$T/a.sox" $(noise whitenoise "$off" 0.07) vol 1 bandpass "$c" 2q bandpass "$c" 2q fade l 0.002 0 0.07
    gen "$T/b.sox" synth -n 0.12 sine "$boom/$(calc "$boom * 0.85")" vol 0.35 fade l 0.003 0 0.12
    gen "$T/c.sox" $(noise whitenoise "$(calc "$off + 0.5")" 0.05) vol 0.4 bandpass "$(calc "$c * 1.4")" 3q fade l 0.002 0 0.05 pad 0.05
    mix "$T/m.sox" "$T/a.sox" "$T/b.sox" "$T/c.sox"
    sx "$T/m.sox" "$T/m2.sox" lowpass 3000 pad 0 0.02
    finish "$T/m2.sox" "movement/wood$n.wav" -4 0.02
}

make_footsteps() {
    grass_step 1 20.0 2000 7000 38 0.05
    grass_step 2 21.0 1500 6000 29 0.07
    grass_step 3 22.0 2600 8000 47 0.04
    sand_step 1 23.0 1800 47 83 0.14
    sand_step 2 24.0 1400 59 97 0.17
    sand_step 3 25.0 2300 41 71 0.12
    rock_step 1 26.0 800 0.07
    rock_step 2 27.0 650 0.09
    rock_step 3 28.0 1000 0.06
    wood_step 1 29.0 480 165
    wood_step 2 29.5 620 205
}

# --------------------------------------------------------------- ambience ---

make_rain() {
    # 24 s of steady rain: a wash of pink noise, a brighter hiss, a low roar,
    # and about 6 drops a second on leaves and ground (noise ticks and tiny
    # bubbles at pseudo-random times). Cross-faded into a seamless loop.
    local len=24 xf=2 total
    total=$(calc "$len + $xf")
    gen "$T/r1.sox" $(noise pinknoise 30.0 "$total") vol 0.5 highpass 300 lowpass 5000
    gen "$T/r2.sox" $(noise whitenoise 60.0 "$total") vol 0.12 $(bp 3000 9000) tremolo 0.25 20
    gen "$T/r3.sox" $(noise brownnoise 90.0 "$total") vol 0.6 lowpass 300
    awk -v total="$total" 'BEGIN {
        x = 20240917
        t = 0.05
        while (t < total - 0.2) {
            x = (x * 16807) % 2147483647; t += 0.03 + (x / 2147483647) * 0.29
            x = (x * 16807) % 2147483647; f = 1500 + (x / 2147483647) * 3500
            x = (x * 16807) % 2147483647; v = 0.05 + (x / 2147483647) * 0.15
            printf "%.4f %.1f %.4f\n", t, f, v
        }
    }' >"$T/drops.txt"
    local files=("$T/r1.sox" "$T/r2.sox" "$T/r3.sox") i=0 t f v
    while read -r t f v; do
        if [ $((i % 3)) -eq 0 ]; then
            bubble "$T/d$i.sox" "$t" 0.025 "$f" "$(calc "$f * 1.6")" "$v"
        else
            gen "$T/d$i.sox" $(noise whitenoise "$(calc "100 + $i * 0.01")" 0.02) vol "$v" $(bp "$(calc "$f * 0.7")" "$(calc "$f * 1.5")") fade l 0.001 0 0.02 pad "$t"
        fi
        files+=("$T/d$i.sox")
        i=$((i + 1))
    done <"$T/drops.txt"
    mix_many "$T/rain_full.sox" "${files[@]}"
    sx "$T/rain_full.sox" "$T/rain_hp.sox" highpass 20 trim 0 "$total"
    loop_xfade "$T/rain_hp.sox" "$T/rain_loop.sox" $((len * SR)) $((xf * SR))
    sx "$T/rain_loop.sox" "$T/rain_n.sox" norm -4
    store "$T/rain_n.sox" rain.mp3
}

# chirp_train OUT LEN PERIOD OFFSET FREQ PULSES PULSE_RATE VOL: one cricket
# chirping every PERIOD seconds (a burst of PULSES sine pulses), repeated to
# exactly LEN seconds so the pattern itself is periodic in the loop.
chirp_train() {
    local out=$1 len=$2 period=$3 off=$4 f=$5 pulses=$6 rate=$7 vol=$8 clen
    clen=$(calc "$pulses / $rate")
    gen "$T/c1.sox" synth -n "$clen" sine "$f" synth square amod "$rate" vol "$vol" lowpass 8000 fade h 0.003 0 0.01
    sx "$T/c1.sox" "$T/c2.sox" pad 0 "$(calc "$period - $clen")"
    sx "$T/c2.sox" "$T/c3.sox" repeat "$(awk "BEGIN { print int($len / $period + 0.5) - 1 }")"
    # rotate the pattern by OFFSET so the crickets do not chirp together
    sx "$T/c3.sox" "$T/c4.sox" trim "$off"
    sx "$T/c3.sox" "$T/c5.sox" trim 0 "$off"
    sx "$T/c4.sox" "$T/c5.sox" "$out"
}

make_crickets() {
    # 24 s of a summer night: three crickets with different pitches and
    # rhythms (periods that divide the loop), slowly swelling, over a faint
    # airy bed that is cross-faded at the seam.
    local len=24 xf=2
    chirp_train "$T/k1.sox" $len 0.8 0.1 4300 3 30 0.35
    chirp_train "$T/k2.sox" $len 1.2 0.55 4750 4 36 0.25
    chirp_train "$T/k3.sox" $len 3.0 1.7 3900 12 40 0.18
    sx "$T/k1.sox" "$T/k1t.sox" tremolo 0.25 30
    sx "$T/k2.sox" "$T/k2t.sox" tremolo 0.125 50
    sx "$T/k3.sox" "$T/k3t.sox" tremolo 0.0833333 40
    gen "$T/bed.sox" $(noise pinknoise 40.0 "$((len + xf))") vol 0.05 highpass 200 lowpass 1500
    loop_xfade "$T/bed.sox" "$T/bed_loop.sox" $((len * SR)) $((xf * SR))
    mix "$T/m.sox" "$T/k1t.sox" "$T/k2t.sox" "$T/k3t.sox" "$T/bed_loop.sox"
    sx "$T/m.sox" "$T/m2.sox" trim 0s "$((len * SR))s" norm -5
    store "$T/m2.sox" crickets.mp3
}

# mix_many OUT IN...: mix a long list of event files in batches (so only a
# few files are open at once), accumulating into OUT.
mix_many() {
    local out=$1 batch=() n=0
    shift
    gen "$T/acc.sox" synth -n 0.01 sine 0 vol 0
    for f in "$@"; do
        batch+=("$f")
        n=$((n + 1))
        if [ $n -eq 24 ]; then
            mix "$T/acc2.sox" "$T/acc.sox" "${batch[@]}"
            mv "$T/acc2.sox" "$T/acc.sox"
            rm -f "${batch[@]}"
            batch=()
            n=0
        fi
    done
    if [ $n -gt 0 ]; then
        mix "$T/acc2.sox" "$T/acc.sox" "${batch[@]}"
        mv "$T/acc2.sox" "$T/acc.sox"
        rm -f "${batch[@]}"
    fi
    mv "$T/acc.sox" "$out"
}

# ------------------------------------------------------------------ music ---

# note OUT VOICE START DUR NOTE VOL: render one note of the given instrument,
# shifted to START seconds.
#   pad    two slightly detuned saws through a soft low-pass, slow swell
#   warm   triangle and sine an octave up, rounder and darker than pad
#   drone  a dark low saw that fades in and out linearly
#   pluck  a plucked string
#   bell   a sine with an inharmonic partial and a long exponential decay
#   glass  a high sine with a slow amplitude wobble (eerie whistle)
#   thump  a low heartbeat-like sine thud
note() {
    local out=$1 v=$2 start=$3 dur=$4 f g vol=$6 atk rel
    f=$(hz "$5")
    case $v in
        pad)
            g=$(awk -v f="$f" 'BEGIN { printf "%.3f", int(f * 1.004 * 8 + 0.5) / 8 }')
            atk=$(calc "$dur / 4")
            rel=$(calc "$dur / 3")
            gen "$out" synth -n "$dur" sawtooth "$f" synth -n sawtooth mix "$g" vol "$vol" lowpass 1300 lowpass 1800 fade q "$atk" 0 "$rel" pad "$start"
            ;;
        warm)
            atk=$(calc "$dur / 4")
            rel=$(calc "$dur / 3")
            gen "$out" synth -n "$dur" triangle "$f" synth -n sine mix "$(calc "$f * 2")" vol "$vol" lowpass 1500 fade q "$atk" 0 "$rel" pad "$start"
            ;;
        drone)
            gen "$out" synth -n "$dur" sawtooth "$f" vol "$vol" lowpass 300 lowpass 300 fade t 2 0 2 pad "$start"
            ;;
        pluck)
            # sox only plucks at 44.1 kHz or more; render there and resample
            sx -r 44100 -c 1 -n "$out" synth -n "$dur" pluck "$f" vol "$vol" lowpass 3500 fade h 0 0 0.2 rate $SR pad "$start"
            ;;
        bell)
            gen "$out" synth -n "$dur" sine "$f" synth -n sine mix "$(calc "$f * 2.76")" vol "$vol" fade l 0.005 0 "$dur" pad "$start"
            ;;
        glass)
            gen "$out" synth -n "$dur" sine "$f" vol "$vol" tremolo 4.5 40 fade q "$(calc "$dur / 3")" 0 "$(calc "$dur / 2")" pad "$start"
            ;;
        thump)
            gen "$out" synth -n "$dur" sine "$f/$(calc "$f * 0.7")" vol "$vol" fade l 0.01 0 "$dur" pad "$start"
            ;;
        *) echo "make_sounds: unknown voice $v" >&2; exit 1 ;;
    esac
}

# render_music NAME LEN REVERB: read a score from stdin (lines
# "start duration voice note volume"), render every note, add reverb (with room
# for its tail), fold the overhang back onto the start so the track loops
# seamlessly, normalise and store under music/NAME.
render_music() {
    local name=$1 len=$2 rev=$3 files=() i=0 start dur v n vol
    while read -r start dur v n vol; do
        case $start in ''|'#'*) continue ;; esac
        note "$T/n$i.sox" "$v" "$start" "$dur" "$n" "$vol"
        files+=("$T/n$i.sox")
        i=$((i + 1))
    done
    mix_many "$T/score.sox" "${files[@]}"
    sx "$T/score.sox" "$T/rev.sox" highpass 25 pad 0 5 reverb $rev
    loop_wrap "$T/rev.sox" "$T/loop.sox" $((len * SR))
    sx "$T/loop.sox" "$T/loop_n.sox" norm -3
    store "$T/loop_n.sox" "music/$name"
}

# chord_pads VOICE VOL LEN CHORD...: one chord every 8 s, each held 10 s so
# neighbouring chords overlap in a slow cross-fade; the last one runs over
# the loop end and is folded onto the first.
chord_pads() {
    local v=$1 vol=$2 t=0 nt
    shift 2
    for chord in "$@"; do
        for nt in $chord; do
            echo "$t 10 $v $nt $vol"
        done
        t=$((t + 8))
    done
}

make_ambient12() {
    # Calm day: D major, slow pads (Dmaj9, Bm7, Gmaj7, Asus4) with a lazy
    # plucked arpeggio of the chord tones on half-second steps.
    {
        chord_pads pad 0.05 "D2 A2 F#3 E4" "B1 F#2 D3 A3" "G1 D3 B3 F#4" "A1 E3 D4 B3"
        awk 'BEGIN {
            split("D4 F#4 A4 E5 A4 F#4|B3 D4 F#4 A4 C#5 A4|G3 B3 D4 F#4 A4 D4|A3 D4 E4 B4 E5 D4", ch, "|")
            split("1 0 1 1 0 1 0 1 1 0 0 1 0 1 1 0", on, " ")
            for (c = 1; c <= 4; c++) {
                n = split(ch[c], tones, " ")
                k = 0
                for (s = 0; s < 16; s++) {
                    if (on[s + 1] == 1) {
                        tone = tones[(k % n) + 1]; k += (s % 3 == 2) ? 2 : 1
                        printf "%.2f 2.5 pluck %s %.3f\n", (c - 1) * 8 + s * 0.5, tone, 0.12 + 0.04 * (s % 4 == 0)
                    }
                }
            }
        }'
        echo "6 3 bell A5 0.06"
        echo "22 3 bell F#5 0.06"
    } | render_music ambient12.wav 32 "40 50 70"
}

make_night_zombos() {
    # Uneasy night: a low A drone, dark clusters moving by semitones, a
    # heartbeat that skips, an eerie glassy whistle and stray plucks.
    {
        for t in 0 8 16 24; do
            echo "$t 10 drone A1 0.12"
            echo "$t 10 drone E2 0.06"
        done
        chord_pads warm 0.05 "A2 E3 C4 B3" "Bb2 F3 D4 A3" "A2 D#3 C4 G3" "G#2 E3 B3 D4"
        for t in 0 2 4 6 8 10 12 14 16 18 20 22 24 26 28 30; do
            echo "$t 0.18 thump A1 0.35"
            [ $((t % 8)) -eq 6 ] || echo "$(calc "$t + 0.32") 0.15 thump A1 0.22"
        done
        echo "3 6 glass E6 0.025"
        echo "11 6 glass F6 0.025"
        echo "19 6 glass D#6 0.025"
        echo "27 6 glass E6 0.02"
        echo "1.5 2.5 pluck A3 0.12"
        echo "5.25 2.5 pluck C4 0.1"
        echo "9.5 2.5 pluck Bb3 0.12"
        echo "13.75 2.5 pluck F4 0.08"
        echo "17.5 2.5 pluck D#4 0.12"
        echo "21.25 2.5 pluck C4 0.1"
        echo "25.5 2.5 pluck B3 0.12"
        echo "29.75 2.5 pluck G#3 0.1"
    } | render_music night_zombos.wav 32 "60 60 80"
}

make_daybreak_fields() {
    # Day: G major (G, Em7, Cmaj7, Dsus4) with a bright rolling arpeggio on
    # quarter-second steps and a few bell notes as a simple tune.
    {
        chord_pads pad 0.04 "G2 D3 B3 D4" "E2 B2 G3 D4" "C3 G3 B3 E4" "D3 A3 D4 G4"
        awk 'BEGIN {
            split("G4 B4 D5 G5 D5 B4 A4 B4|E4 G4 B4 E5 D5 B4 G4 B4|C4 E4 G4 B4 C5 G4 E4 G4|D4 F#4 A4 D5 E5 A4 F#4 A4", ch, "|")
            for (c = 1; c <= 4; c++) {
                split(ch[c], tones, " ")
                for (s = 0; s < 32; s++) {
                    if (s % 8 == 7 && c % 2 == 0) continue
                    printf "%.2f 1.5 pluck %s %.3f\n", (c - 1) * 8 + s * 0.25, tones[(s % 8) + 1], (s % 4 == 0) ? 0.13 : 0.09
                }
            }
        }'
        echo "0.5 2.5 bell D6 0.05"
        echo "2.5 2.5 bell B5 0.05"
        echo "4.5 3.5 bell G5 0.05"
        echo "8.5 2.5 bell E6 0.05"
        echo "10.5 4 bell D6 0.05"
        echo "16.5 2.5 bell C6 0.05"
        echo "18.5 2.5 bell B5 0.05"
        echo "20.5 3.5 bell G5 0.05"
        echo "24.5 2.5 bell A5 0.05"
        echo "26.5 4 bell F#5 0.05"
    } | render_music daybreak_fields.wav 32 "50 50 80"
}

make_long_night() {
    # Night: E minor, very slow warm chords (Em9, Cmaj7, Am9, B7sus4) over a
    # deep drone, with distant bells from the minor pentatonic.
    {
        for t in 0 8 16 24; do
            echo "$t 10 drone E2 0.08"
        done
        chord_pads warm 0.05 "E2 B2 G3 F#4" "C2 G2 E3 B3" "A1 E2 C3 B3" "B1 F#2 E3 A3"
        echo "2 4 bell B4 0.05"
        echo "7 4 bell G4 0.04"
        echo "12.5 4 bell E5 0.04"
        echo "18 4 bell D5 0.05"
        echo "23 4 bell A4 0.04"
        echo "29 4 bell F#4 0.04"
        echo "4 8 glass B5 0.012"
        echo "20 8 glass A5 0.012"
    } | render_music long_night.wav 32 "70 60 90"
}

make_deep_caves() {
    # Below ground: a very low drone on D with a slow fifth, dripping bells
    # at uneven times and a faint glassy whistle, sparse and cold.
    {
        for t in 0 8 16 24; do
            echo "$t 10 drone D1 0.10"
            echo "$t 10 drone A1 0.04"
        done
        chord_pads warm 0.035 "D2 A2 F3" "C2 G2 D#3" "D2 A2 E3" "Bb1 F2 D3"
        echo "1.3 3 bell A5 0.04"
        echo "4.9 3 bell D6 0.03"
        echo "9.7 3 bell F5 0.04"
        echo "13.1 3 bell A5 0.03"
        echo "17.6 3 bell E6 0.03"
        echo "22.4 3 bell D5 0.04"
        echo "26.2 3 bell C6 0.03"
        echo "30.5 3 bell A5 0.03"
        echo "6 8 glass D6 0.01"
        echo "22 8 glass C6 0.01"
    } | render_music deep_caves.wav 32 "80 70 100"
}

# ------------------------------------------------------------------- main ---

ALL="click select ui_confirm collect fail craft crunchy_click eat drink chalk start_fire cooked bear_trap lightning hit_alive human_damaged cat frog zombie_angry zombie_idle_1 zombie_idle_2 water footsteps rain crickets ambient12 night_zombos daybreak_fields long_night deep_caves"

if [ $# -gt 0 ]; then
    # Regenerate only the named groups (e.g. "footsteps rain"), keeping the rest.
    mkdir -p "$OUT/movement" "$OUT/music"
    for g in "$@"; do
        case " $ALL " in
            *" $g "*) "make_$g" ;;
            *) echo "make_sounds: unknown group $g (groups: $ALL)" >&2; exit 1 ;;
        esac
    done
    exit 0
fi

rm -rf "$OUT"
mkdir -p "$OUT/movement" "$OUT/music"
for g in $ALL; do
    "make_$g"
done

echo "make_sounds: wrote $(find "$OUT" -type f | wc -l) files to $OUT"
