#!/bin/sh
# Installs what is missing, builds Brevant and runs the whole test suite.
set -e
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
sh scripts/build.sh
ctest --test-dir build --output-on-failure -j"$(nproc)"
