#!/bin/bash
# The libraries of single features stay out of the programs' start: brevant
# and brevant-cli load none of net-snmp (with OpenSSL and Kerberos), QuaZip
# (with Qt Core5Compat) or snap7 until the device check, a workbook or the
# PLC check needs them, and each module in bin/lib loads with what it links.
#
# check_modules.sh BIN_DIR
set -u
bin=$1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
command -v ldd >/dev/null 2>&1 || { echo "FAIL: ldd is missing (package libc-bin)"; exit 1; }

for program in brevant brevant-cli; do
    [ -x "$bin/$program" ] || { fail "$bin/$program is missing"; continue; }
    libraries=$(ldd "$bin/$program") || { fail "ldd $program: $libraries"; continue; }
    for library in libnetsnmp libssl libcrypto libquazip libQt6Core5Compat libsnap7; do
        grep -q "^[[:space:]]*$library" <<<"$libraries" \
            && fail "$program loads $library at start"
    done
    grep -q "not found" <<<"$libraries" && fail "$program: a library is not found"
done
for module in libbrevant_snmp.so libbrevant_xlsx.so libsnap7.so.1; do
    [ -f "$bin/lib/$module" ] || { fail "$bin/lib/$module is missing"; continue; }
    libraries=$(ldd "$bin/lib/$module") || { fail "ldd $module: $libraries"; continue; }
    grep -q "not found" <<<"$libraries" && fail "$module: a library is not found"
done
# Each module links the library it exists for.
grep -q "libnetsnmp" <<<"$(ldd "$bin/lib/libbrevant_snmp.so" 2>&1)" \
    || fail "libbrevant_snmp.so does not link net-snmp"
grep -q "libquazip" <<<"$(ldd "$bin/lib/libbrevant_xlsx.so" 2>&1)" \
    || fail "libbrevant_xlsx.so does not link QuaZip"
[ "$failures" = 0 ] && echo "modules: ok"
exit $((failures > 0))
