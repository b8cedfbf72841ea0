#!/bin/sh
# Installs the Debian packages Brevant needs to build, run and test.
# Run as root on Debian 12; packages already present are left alone.
set -e
PACKAGES="cmake g++ make qt6-base-dev libgl-dev libcurl4-openssl-dev tftpd-hpa xvfb xauth"
missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
if [ -n "$missing" ]; then
    if [ "$(id -u)" != "0" ]; then
        echo "Missing packages:$missing" >&2
        echo "Run this command as root (or with sudo) to install them." >&2
        exit 1
    fi
    echo "Installing:$missing"
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing
fi
