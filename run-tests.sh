#!/usr/bin/env bash
# Installs what the build needs, builds everything and runs every test.
# BUILD_DIR and extra CMake options (e.g. -DENABLE_SANITIZERS=ON) may be given.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
build_dir=${BUILD_DIR:-build}
./scripts/configure-build.sh "$build_dir" "$@"
cmake --build "$build_dir" -j"$(nproc)"
ctest --test-dir "$build_dir" --output-on-failure -j"$(nproc)"
