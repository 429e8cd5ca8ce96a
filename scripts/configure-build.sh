#!/usr/bin/env bash
# Configures a build folder as both README commands use it. run-demo.sh and
# run-tests.sh share this one configuration, so the test command finds every
# file the demo compiled already built and compiles only the rest.
# usage: scripts/configure-build.sh BUILD_DIR [CMAKE_OPTION]...
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=$1
shift
# Warnings fail the build here as in CI: the sources compile without any on
# the Debian compiler, so a warning is a fault to mend, not to carry.
cmake -S . -B "$build_dir" -DWARNINGS_AS_ERRORS=ON "$@"
