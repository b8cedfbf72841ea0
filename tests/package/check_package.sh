#!/bin/bash
# The Debian package as a user meets it: built by CPack from this build,
# accepted by lintian, its menu entry, metainfo, manuals and completion
# valid, and its programs started from a scratch root (dpkg -x) whose
# folders cannot be written, keeping their data in a scratch home folder.
#
# check_package.sh BUILD_DIR SOURCE_DIR
set -u
build=$1
source=$2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
need() {
    command -v "$1" >/dev/null 2>&1 && return 0
    echo "FAIL: $1 is missing (package $2; scripts/install-deps.sh installs it)"
    exit 1
}
need cpack cmake
need dpkg-deb dpkg
need dpkg-shlibdeps dpkg-dev
need lintian lintian
need desktop-file-validate desktop-file-utils
need appstreamcli appstream
need man man-db
need setpriv util-linux
[ -f /usr/share/bash-completion/bash_completion ] \
    || { echo "FAIL: bash-completion is missing (scripts/install-deps.sh installs it)"; exit 1; }

scratch=$(mktemp -d)
brevant_pid=""
cleanup() {
    [ -n "$brevant_pid" ] && kill "$brevant_pid" 2>/dev/null
    chmod -R u+w "$scratch" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT
# Other users (nobody, below) must reach the scratch root and their home.
chmod 755 "$scratch"

# --- the package --------------------------------------------------------
cpack --config "$build/CPackConfig.cmake" -B "$scratch/pkg" >"$scratch/cpack.log" 2>&1 \
    || { cat "$scratch/cpack.log"; fail "cpack did not build the package"; exit 1; }
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
deb="$scratch/pkg/brevant_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { ls "$scratch/pkg"; fail "no $(basename "$deb")"; exit 1; }
echo "built $(basename "$deb")"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for library in libqt6widgets6 libqt6core6 libc6; do
    case ",$depends" in *[\ ,]$library\ *|*[\ ,]$library,*|*[\ ,]$library) ;;
        *) fail "Depends lacks $library (dpkg-shlibdeps)" ;; esac
done

# lintian: no error and no warning; what the package means to do is in its
# overrides, each with its reason.
lintian --fail-on error,warning --info "$deb" >"$scratch/lintian.log" 2>&1
lintian_rc=$?
cat "$scratch/lintian.log"
[ "$lintian_rc" = 0 ] || fail "lintian reports errors or warnings"

root="$scratch/root"
dpkg -x "$deb" "$root"
for file in usr/bin/brevant usr/bin/brevant-cli usr/lib/brevant/brevant \
        usr/lib/brevant/brevant-cli usr/lib/brevant/Ethernet_Update \
        usr/share/brevant/LANGUAGE/English.lng usr/share/brevant/LANGUAGE/Italiano.lng \
        usr/share/brevant/LANGUAGE/DefaultFlag.bmp \
        usr/share/applications/example.vantrel.Brevant.desktop \
        usr/share/metainfo/example.vantrel.Brevant.metainfo.xml \
        usr/share/icons/hicolor/scalable/apps/example.vantrel.Brevant.svg \
        usr/share/icons/hicolor/48x48/apps/example.vantrel.Brevant.png \
        usr/share/icons/hicolor/256x256/apps/example.vantrel.Brevant.png \
        usr/share/man/man1/brevant.1.gz usr/share/man/man1/brevant-cli.1.gz \
        usr/share/man/man1/Ethernet_Update.1.gz \
        usr/share/bash-completion/completions/brevant-cli usr/share/doc/brevant/copyright; do
    [ -e "$root/$file" ] || fail "the package lacks /$file"
done
# The shipped language files are those of the build, byte for byte.
for file in "$build"/bin/LANGUAGE/*; do
    cmp -s "$file" "$root/usr/share/brevant/LANGUAGE/$(basename "$file")" \
        || fail "/usr/share/brevant/LANGUAGE/$(basename "$file") differs from the build's"
done

desktop-file-validate "$root/usr/share/applications/example.vantrel.Brevant.desktop" \
    || fail "desktop-file-validate"
appstreamcli validate --no-net "$root/usr/share/metainfo/example.vantrel.Brevant.metainfo.xml" \
    || fail "appstreamcli validate"
for page in brevant brevant-cli Ethernet_Update; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l \
        "$root/usr/share/man/man1/$page.1.gz" 2>&1 >"$scratch/$page.txt")
    [ -z "$warnings" ] || fail "man $page: $warnings"
done
grep -q "plc-check\|import-tags\|layout" "$scratch/brevant-cli.txt" \
    || echo "note: brevant-cli has none of plc-check, import-tags, layout yet"
for command in $("$build/bin/brevant-cli" --help | sed -n '/^Commands:/,/^$/s/^  \([a-z][a-z0-9-]*\).*/\1/p'); do
    grep -q "^ *$command " "$scratch/brevant-cli.txt" || fail "man brevant-cli lacks $command"
done

# --- completion ---------------------------------------------------------
completion="$root/usr/share/bash-completion/completions/brevant-cli"
mkdir -p "$scratch/cfg/Plant" "$scratch/cfg/Other"
# complete WORDS...: what Tab offers for the last word, in a shell with
# bash-completion loaded (as a user meets it) or, with mode=plain, without.
mode=bash-completion
complete_words() {
    (cd "$scratch/cfg" && bash -c '
        [ "$0" = plain ] || source /usr/share/bash-completion/bash_completion
        source "$1"; shift
        COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1))
        _brevant_cli
        ((${#COMPREPLY[@]})) && printf "%s\n" "${COMPREPLY[@]}" | sort | tr "\n" " "' \
        "$mode" "$completion" "$@")
}
expect_completion() {
    local expected=$1
    shift
    local got
    got=$(complete_words "$@")
    [ "$got" = "$expected" ] \
        || fail "$mode: Tab after \"$*\" offers \"$got\", not \"$expected\""
}
for mode in bash-completion plain; do
expect_completion "compile " brevant-cli comp
expect_completion "--help --version " brevant-cli --
expect_completion "s7-read s7-write " brevant-cli export Plant s7-
expect_completion "snmp-read snmp-write " brevant-cli import Plant snmp
expect_completion "--help --report --strict --version " brevant-cli mib --
expect_completion "Other Plant " brevant-cli compile ""
expect_completion "firmware " brevant-cli update Plant --what f
expect_completion "both configuration firmware " brevant-cli update --parallel 4 --what ""
expect_completion "Plant " brevant-cli update --device 10.0.0.1 P
expect_completion "Other " brevant-cli dump O
expect_completion "" brevant-cli update Plant --port ""
done
all=$(complete_words brevant-cli "")
for command in $("$build/bin/brevant-cli" --help | sed -n '/^Commands:/,/^$/s/^  \([a-z][a-z0-9-]*\).*/\1/p'); do
    case " $all" in *" $command "*) ;; *) fail "Tab does not offer the command $command" ;; esac
done

# --- the programs, from a root nobody may write -------------------------
chmod -R a-w "$root"
export QT_QPA_PLATFORM=offscreen
unset XDG_DATA_HOME XDG_CONFIG_HOME
touch "$scratch/before"

# run_as USER COMMAND...: as the current user, or as nobody when root.
run_as() {
    local who=$1
    shift
    if [ "$who" = nobody ]; then
        setpriv --reuid=65534 --regid=65534 --clear-groups "$@"
    else
        "$@"
    fi
}

users=me
[ "$(id -u)" = 0 ] && users="me nobody"
for who in $users; do
    home="$scratch/home-$who"
    mkdir -p "$home"
    export HOME="$home"

    got=$(run_as "$who" "$root/usr/bin/brevant-cli" --version)
    [ "$got" = "$("$build/bin/brevant-cli" --version)" ] \
        || fail "$who: brevant-cli --version printed \"$got\""

    # The same images as the build's brevant-cli compiles.
    project="$home/Plant"
    mkdir -p "$project" "$scratch/expected-$who"
    for name in ParGen.xml S7_Protocol.xml SNMP_Trap.xml; do
        cp "$source/tests/data/image/full/$name" "$project/"
        cp "$source/tests/data/image/full/$name" "$scratch/expected-$who/"
    done
    [ "$who" = nobody ] && chown -R 65534:65534 "$home"
    run_as "$who" "$root/usr/bin/brevant-cli" compile "$project" \
        || fail "$who: brevant-cli compile failed"
    "$build/bin/brevant-cli" compile "$scratch/expected-$who" >/dev/null
    for image in bank1.bin bank2.bin; do
        cmp -s "$project/bin/$image" "$scratch/expected-$who/bin/$image" \
            || fail "$who: $image differs from the build's"
    done

    # The configurator starts and makes its data folder in the home folder.
    data="$home/.local/share/Brevant"
    run_as "$who" "$root/usr/bin/brevant" >"$scratch/brevant-$who.log" 2>&1 &
    brevant_pid=$!
    # Started when the data folder holds its folders and every shipped
    # language file (the copies are made before the window shows).
    for _ in $(seq 600); do
        complete=yes
        for file in "$root"/usr/share/brevant/LANGUAGE/*; do
            [ -f "$data/LANGUAGE/$(basename "$file")" ] || complete=no
        done
        [ -d "$data/PROJECTS" ] && [ -d "$data/MASTER" ] && [ $complete = yes ] && break
        kill -0 "$brevant_pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$brevant_pid" 2>/dev/null; then
        kill "$brevant_pid"
    else
        cat "$scratch/brevant-$who.log"
        fail "$who: brevant ended instead of showing its window"
    fi
    wait "$brevant_pid" 2>/dev/null
    brevant_pid=""
    for entry in PROJECTS MASTER LANGUAGE/English.lng LANGUAGE/Italiano.lng \
            LANGUAGE/Deutsch.bmp LANGUAGE/DefaultFlag.bmp; do
        [ -e "$data/$entry" ] || fail "$who: brevant did not create $data/$entry"
    done
    cmp -s "$data/LANGUAGE/Italiano.lng" "$root/usr/share/brevant/LANGUAGE/Italiano.lng" \
        || fail "$who: the copy of Italiano.lng differs from the shipped file"
done
changed=$(find "$root" -newer "$scratch/before")
[ -z "$changed" ] || fail "the programs wrote into their own folder: $changed"

if [ "$failures" != 0 ]; then
    echo "$failures failures"
    exit 1
fi
echo "package checks passed"
