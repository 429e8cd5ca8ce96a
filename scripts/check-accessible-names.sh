#!/usr/bin/env bash
# Lists every push button of the program's windows as a screen reader sees
# it, through the AT-SPI tree, and fails when a reachable one has no name.
# Runs the GUI on a fresh demo game in its own X server (Xvfb), D-Bus
# session and accessibility bus; needs xvfb, dbus, at-spi2-core,
# python3-pyatspi and xdotool. A developer check, not part of CI.
# usage: scripts/check-accessible-names.sh [BUILD_DIR]   (default: build)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "${1:-build}")
work=$(mktemp -d)
xvfb=
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

"$build/cli/gladewick-cli" demo-env "$work/game" >/dev/null
Xvfb -displayfd 3 -screen 0 1280x1024x24 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")

# Inside the session bus: the accessibility bus, the program, the check.
dbus-run-session -- bash -c '
  /usr/libexec/at-spi-bus-launcher --launch-immediately & bus=$!
  sleep 1
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 \
    WINEPREFIX="$1/game" XDG_DATA_HOME="$1/xdg" XDG_CACHE_HOME="$1/cache" \
    "$2/gladewick" >"$1/gladewick.log" 2>&1 & program=$!
  status=0
  /usr/bin/python3 "$3/check-accessible-names.py" || status=$?
  kill $program $bus 2>/dev/null
  exit $status
' check "$work" "$build" "$here" 2> >(grep -v -e "fd limit" -e "Activating service" -e "Successfully activated" -e "SpiRegistry daemon" >&2)
