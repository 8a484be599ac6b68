#!/usr/bin/env bash
# Sets up, builds under the sanitizers and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh asan
ctest --preset asan -j "$(nproc)"
