#!/bin/sh
# Runs a command on the current X display, or on a private virtual display (Xvfb)
# started for it when none is set.
if [ -n "${DISPLAY:-}" ]; then
    exec "$@"
fi
for n in $(seq 90 140); do
    [ -e "/tmp/.X${n}-lock" ] && continue
    Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
    XPID=$!
    i=0
    while [ $i -lt 50 ]; do
        [ -e "/tmp/.X11-unix/X${n}" ] && break
        sleep 0.1
        i=$((i + 1))
    done
    if kill -0 "$XPID" 2>/dev/null; then
        DISPLAY=":$n" "$@"
        rc=$?
        kill "$XPID" 2>/dev/null
        wait "$XPID" 2>/dev/null
        exit $rc
    fi
done
echo "with_display: could not start Xvfb" >&2
exit 1
