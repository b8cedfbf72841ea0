#!/bin/sh
# Installs what is missing, builds Brevant and writes its Debian package
# build/brevant_<version>_<arch>.deb (install it with
# apt-get install ./build/brevant_<version>_<arch>.deb).
# Arguments are passed on to the configure step.
set -e
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
sh scripts/build.sh "$@"
cpack --config build/CPackConfig.cmake -B build
