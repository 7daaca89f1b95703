#!/bin/sh
# Runs a test program on a private X server with a window manager, as on a desktop:
#   gestorventanas.sh PROGRAM [ARGS...]
# Without xvfb-run or openbox (scripts/install-deps.sh installs them) the run is
# skipped with a message saying so.
set -u
if [ "${1:-}" != "--dentro" ]; then
    for p in xvfb-run openbox xprop; do
        if ! command -v "$p" >/dev/null 2>&1; then
            echo "SKIPPED: $p is not installed; the test on a display with a window manager needs xvfb-run, openbox and x11-utils"
            exit 0
        fi
    done
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" --dentro "$@"
fi
shift
# The X session's runtime folder, private and removed afterwards.
XDG_RUNTIME_DIR=$(mktemp -d) || exit 1
export XDG_RUNTIME_DIR QT_QPA_PLATFORM=xcb
openbox --sm-disable >/dev/null 2>&1 &
gestor=$!
# The window manager has taken the display when it names its check window.
i=0
while [ $i -lt 100 ] && ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    sleep 0.1
    i=$((i + 1))
done
"$@"
rc=$?
kill "$gestor" 2>/dev/null
wait "$gestor" 2>/dev/null
rm -rf "$XDG_RUNTIME_DIR"
exit $rc
