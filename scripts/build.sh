#!/usr/bin/env bash
# Configures and builds into build/ (or $HC_BUILD_DIR).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${HC_BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo > "$build.configure.log" 2>&1 || { cat "$build.configure.log"; exit 1; }
# --configure-only: configure and stop, for callers that build their own targets.
[ "${1:-}" = "--configure-only" ] && exit 0
cmake --build "$build" -j "$(nproc)"
