#!/usr/bin/env bash
# Installs what the build needs, builds, writes the demo game (a Wine prefix
# with small game packages and skins) and opens Gladewick on it. Without a
# display it runs the main task through the console instead.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
./scripts/configure-build.sh build >/dev/null
cmake --build build -j"$(nproc)" --target gladewick gladewick-cli
demo=${DEMO_DIR:-$PWD/build/demo-prefix}
export XDG_DATA_HOME=${XDG_DATA_HOME:-$PWD/build/demo-data}
./build/cli/gladewick-cli demo-env "$demo"
export WINEPREFIX="$demo"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/gladewick
fi
echo "No display found: running the main task through gladewick-cli on a demo skin instead."
./build/cli/gladewick-cli build --npc "Female Maid" \
  --skin "$(./build/cli/gladewick-cli demo-env "$demo" --print-skin female-maid)" \
  --name "demo maid" --install --yes
