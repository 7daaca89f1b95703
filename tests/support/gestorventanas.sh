#!/bin/sh
# Runs a test program on a private X server (Xvfb), as on a desktop:
#   gestorventanas.sh [--sin-gestor] PROGRAM [ARGS...]
# with a window manager (openbox) unless --sin-gestor. The server takes a free display
# itself, so that several tests start theirs at once. Without Xvfb, or openbox and
# xprop for a window manager (scripts/install-deps.sh installs them), the run is skipped
# with a message saying so.
set -u
gestor=1
if [ "${1:-}" = "--sin-gestor" ]; then
    gestor=0
    shift
fi
necesarios=Xvfb
[ $gestor -eq 1 ] && necesarios="Xvfb openbox xprop"
for p in $necesarios; do
    if ! command -v "$p" >/dev/null 2>&1; then
        echo "SKIPPED: $p is not installed; the test on a display needs xvfb, and with a window manager openbox and x11-utils"
        exit 0
    fi
done
# The X session's runtime folder, private and removed afterwards.
XDG_RUNTIME_DIR=$(mktemp -d) || exit 1
export XDG_RUNTIME_DIR QT_QPA_PLATFORM=xcb
# The server writes its display number once it accepts clients.
mkfifo "$XDG_RUNTIME_DIR/pantalla"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$XDG_RUNTIME_DIR/pantalla" >/dev/null 2>&1 &
servidor=$!
read -r numero <"$XDG_RUNTIME_DIR/pantalla"
if [ -z "$numero" ]; then
    echo "Xvfb did not start"
    rm -rf "$XDG_RUNTIME_DIR"
    exit 1
fi
export DISPLAY=":$numero"
gestor_pid=
if [ $gestor -eq 1 ]; then
    openbox --sm-disable >/dev/null 2>&1 &
    gestor_pid=$!
    # The window manager has taken the display when it names its check window.
    i=0
    while [ $i -lt 100 ] && ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
        sleep 0.1
        i=$((i + 1))
    done
fi
"$@"
rc=$?
for p in $gestor_pid $servidor; do
    kill "$p" 2>/dev/null
    wait "$p" 2>/dev/null
done
rm -rf "$XDG_RUNTIME_DIR"
exit $rc
