#!/bin/sh
# Installs the Debian packages Brevant needs to build, run and test.
# Run as root on Debian 12; packages already present are left alone.
set -e
# snmp (snmptranslate), smitools (smilint) and python3-pysmi (mibdump) load
# the MIB modules in the tests; npm fetches the IETF base modules they import.
# tftpd-hpa and python3 run the TFTP servers the updater's tests talk to.
# libsnmp-dev (found through pkg-config) is the SNMP library of the device
# check; snmpd is the agent its tests ask; bsdutils gives script(1), the
# terminal the roll-out test prints to. libquazip1-qt6-dev opens the zip of
# .xlsx tag tables. The Debian package: help2man and
# librsvg2-bin (rsvg-convert) write its manuals and icons, dpkg-dev its
# Depends (dpkg-shlibdeps); lintian, desktop-file-utils, appstream, man-db and
# bash-completion check it in the tests. fonts-dejavu-core is the font the
# test of translated windows measures texts in; qt6-translations-l10n holds
# Qt's own words (file dialogs, context menus) in the shipped languages.
PACKAGES="cmake g++ make pkg-config qt6-base-dev libgl-dev tftpd-hpa python3 xvfb xauth
          snmp smitools python3-pysmi libsnmp-dev snmpd bsdutils libquazip1-qt6-dev
          help2man librsvg2-bin dpkg-dev lintian desktop-file-utils appstream man-db
          bash-completion fonts-dejavu-core qt6-translations-l10n"
missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
# Any npm will do (Node.js may come from elsewhere than Debian).
if ! command -v npm >/dev/null 2>&1; then
    missing="$missing npm"
fi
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
# snap7's sources (the S7 library of the PLC check), fetched with npm and
# checked against their pinned SHA-256; CMake builds them.
sh "$(dirname "$0")/fetch-snap7.sh"
