#!/bin/sh
# Runs a command on the current X display, or on a private virtual display (Xvfb)
# started for it when none is set. With --own first, the command always gets a private
# display of its own, so tests that drive windows can run side by side without seeing
# each other's windows or taking each other's keyboard focus.
own=0
if [ "${1:-}" = "--own" ]; then
    own=1
    shift
fi
if [ "$own" -eq 0 ] && [ -n "${DISPLAY:-}" ]; then
    exec "$@"
fi
# The X server picks a free display number itself and writes it to the file: two of
# these started at once never race for the same number. By default an X server resets
# when its last client leaves, and drops a connection being made meanwhile: a
# short-lived client (the prepared-save tool, a key sent before the game's window came)
# would then break the next one now and then. -noreset keeps it as it is.
numberfile=$(mktemp /tmp/with_display.XXXXXX)
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$numberfile" >/dev/null 2>&1 &
XPID=$!
i=0
n=""
while [ $i -lt 100 ]; do
    n=$(tr -dc '0-9' <"$numberfile")
    [ -n "$n" ] && [ -e "/tmp/.X11-unix/X$n" ] && break
    kill -0 "$XPID" 2>/dev/null || break
    sleep 0.1
    i=$((i + 1))
done
rm -f "$numberfile"
if [ -z "$n" ] || ! kill -0 "$XPID" 2>/dev/null; then
    kill "$XPID" 2>/dev/null
    echo "with_display: could not start Xvfb" >&2
    exit 1
fi
DISPLAY=":$n" "$@"
rc=$?
kill "$XPID" 2>/dev/null
wait "$XPID" 2>/dev/null
exit $rc
