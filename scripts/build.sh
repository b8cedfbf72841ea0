#!/bin/sh
# Configures and builds Brevant into build/ (executables in build/bin/).
# Arguments are passed on to the configure step (e.g. -DBREVANT_WERROR=ON).
set -e
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build build -j"$(nproc)"
