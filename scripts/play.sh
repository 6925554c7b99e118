#!/usr/bin/env bash
# Sets up, builds and starts the game in a window, with the content server
# serving the downloadable modules (assets/modules) on 127.0.0.1 while it runs.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
build="${HC_BUILD_DIR:-$root/build}"
# Only what this script runs: the game, the content server and the sign-in helper
# (built where WebKitGTK is installed), not the tests and the benchmarks.
targets=(hidden-cats hidden-cats-content-server)
"$root/scripts/build.sh" --configure-only
if cmake --build "$build" --target help | grep -x '\.\.\. hidden-cats-webview' > /dev/null; then
  targets+=(hidden-cats-webview)
fi
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"

# The port of contentServerUrl in assets/settings.json, whose folder is /modules/.
port=8765
served="$(mktemp -d)"
server_pid=""
stop_server() {
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
    server_pid=""
  fi
  rm -rf "$served"
}
trap stop_server EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Only the modules are served, under the folder the settings name.
mkdir "$served/modules"
cp "$root/assets/modules/"*.lua "$served/modules/"
"$build/tools/content-server/hidden-cats-content-server" --root "$served" --port "$port" \
  --port-file "$served/port" > "$build/content-server.log" 2>&1 &
server_pid=$!
for _ in $(seq 100); do
  [ -s "$served/port" ] && break
  if ! kill -0 "$server_pid" 2>/dev/null; then
    echo "content server did not start (see $build/content-server.log); the stages and the chat will not download" >&2
    server_pid=""
    break
  fi
  sleep 0.05
done

status=0
"$build/hidden-cats" "$@" || status=$?
exit "$status"
