#!/usr/bin/env bash
# Sets up, builds under the sanitizers and runs the whole test suite; then builds the release
# preset and runs the long drives and soaks there (the tests labelled "slow"). Without a display
# the window and picture tests get a virtual one (Xvfb), so they run rather than skip.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh asan
display=()
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]] && command -v xvfb-run >/dev/null; then
    display=(xvfb-run -a -s "-screen 0 1280x720x24")
fi
"${display[@]}" ctest --preset asan -j "$(nproc)" -LE slow
tools/setup.sh release
ctest --preset release -j "$(nproc)" -L slow
