#!/bin/bash
# The libraries of single features stay out of the programs' start: brevant
# and brevant-cli load none of net-snmp (with OpenSSL and Kerberos), QuaZip
# (with Qt Core5Compat) or snap7 until the device check, a workbook or the
# PLC check needs them; brevant loads no Qt Network (with Kerberos and
# libproxy) until the version check; and each module in bin/lib loads with
# what it links.
# Without a module, its feature fails with the reason and nothing else does.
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
# The configurator sends no update itself (its updater does).
for library in libQt6Network libgssapi_krb5 libproxy; do
    grep -q "^[[:space:]]*$library" <<<"$(ldd "$bin/brevant" 2>&1)" \
        && fail "brevant loads $library at start"
done
for module in libbrevant_snmp.so libbrevant_xlsx.so libbrevant_http.so libsnap7.so.1; do
    [ -f "$bin/lib/$module" ] || { fail "$bin/lib/$module is missing"; continue; }
    libraries=$(ldd "$bin/lib/$module") || { fail "ldd $module: $libraries"; continue; }
    grep -q "not found" <<<"$libraries" && fail "$module: a library is not found"
done
# Each module links the library it exists for.
grep -q "libnetsnmp" <<<"$(ldd "$bin/lib/libbrevant_snmp.so" 2>&1)" \
    || fail "libbrevant_snmp.so does not link net-snmp"
grep -q "libquazip" <<<"$(ldd "$bin/lib/libbrevant_xlsx.so" 2>&1)" \
    || fail "libbrevant_xlsx.so does not link QuaZip"
grep -q "libQt6Network" <<<"$(ldd "$bin/lib/libbrevant_http.so" 2>&1)" \
    || fail "libbrevant_http.so does not link Qt Network"

# Without its module a feature fails with the loader's reason, and the rest
# of the program works: brevant-cli copied into a folder without lib/.
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/bin" "$scratch/cfg"
cp "$bin/brevant-cli" "$scratch/bin/" && cp "$source_dir"/tests/data/image/full/*.xml "$scratch/cfg/" \
    || { echo "FAIL: cannot copy brevant-cli and the configuration"; exit 1; }
# Every PLC and agent of the copy is 127.0.0.1: nothing may reach another host
# even if a library were loaded after all.
sed -i 's/PLC_Address="[^"]*"/PLC_Address="127.0.0.1"/g' "$scratch/cfg/S7_Protocol.xml"
if grep -o 'PLC_Address="[^"]*"' "$scratch/cfg/S7_Protocol.xml" | grep -vq '"127.0.0.1"'; then
    echo "FAIL: the configuration copy names a PLC other than 127.0.0.1"; exit 1
fi
cli="$scratch/bin/brevant-cli"
"$cli" check "$scratch/cfg" >/dev/null 2>&1; rc=$?
[ "$rc" = 0 ] || fail "check without the modules exits with $rc"
out=$("$cli" import-tags "$scratch/cfg" s7-read "$source_dir/tests/data/tags/tia_tags.xlsx" 2>&1); rc=$?
[ "$rc" = 1 ] && grep -q "libbrevant_xlsx" <<<"$out" \
    || fail "import-tags of a workbook without its module: exit $rc, \"$out\""
out=$("$cli" device-check "$scratch/cfg" --address 127.0.0.1 --port 9 --timeout 100 2>&1); rc=$?
[ "$rc" = 3 ] && grep -q "The request could not be made: .*libbrevant_snmp" <<<"$out" \
    || fail "device-check without its module: exit $rc, \"$out\""
out=$("$cli" plc-check "$scratch/cfg" --timeout 100 2>&1); rc=$?
[ "$rc" = 3 ] && grep -q "The S7 library reports: .*libsnap7" <<<"$out" \
    || fail "plc-check without snap7: exit $rc, \"$out\""

[ "$failures" = 0 ] && echo "modules: ok"
exit $((failures > 0))
