#!/usr/bin/env bash
# Sets up, builds and runs the game; extra arguments go to freerun.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh release
exec build/release/app/freerun "$@"
