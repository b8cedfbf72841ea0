#!/bin/sh
# Installs what is missing, builds Brevant and starts the configurator.
set -e
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
sh scripts/build.sh
if [ -z "$DISPLAY" ] && [ -z "$WAYLAND_DISPLAY" ] && [ -z "$QT_QPA_PLATFORM" ]; then
    echo "Brevant is built (build/bin/brevant), but this session has no graphical display," >&2
    echo "so the configurator window cannot be shown here." >&2
    echo "Start it from a desktop session, or on a virtual display with:" >&2
    echo "    xvfb-run -a build/bin/brevant" >&2
    exit 1
fi
exec build/bin/brevant
