#!/usr/bin/env bash
# Sets up, builds under the sanitizers and runs the whole test suite. Without a display the
# window and picture tests get a virtual one (Xvfb), so they run rather than skip.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh asan
display=()
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]] && command -v xvfb-run >/dev/null; then
    display=(xvfb-run -a -s "-screen 0 1280x720x24")
fi
"${display[@]}" ctest --preset asan -j "$(nproc)"
