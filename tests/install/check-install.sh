#!/usr/bin/env bash
# Installs the build into a temporary prefix and uses it as a person would: the installed
# myrvex-cli on the installed samples, the desktop entry, the icons, and the manual pages, whose
# option lists must be the ones --help prints. Nothing may be written under the prefix meanwhile.
# Usage: check-install.sh BUILD_DIR VERSION WITH_GUI(ON|OFF)
set -euo pipefail
build=$1
version=$2
with_gui=$3

work=$(mktemp -d "${TMPDIR:-/tmp}/myrvex-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
# DESTDIR as well, so that a rule with an absolute destination shows up instead of writing outside.
root=$work/root
prefix=$root/prefix
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

DESTDIR=$root cmake --install "$build" --prefix /prefix >"$work/install.log" || {
    cat "$work/install.log" >&2
    exit 1
}
outside=$(cd "$root" && find . -mindepth 1 -maxdepth 1 ! -name prefix)
[ -z "$outside" ] || fail "installed outside the prefix: $outside"
samples=$prefix/share/myrvex/samples
cli=$prefix/bin/myrvex-cli

# What the install rules must put where.
expected=(bin/myrvex-cli share/man/man1/myrvex-cli.1.gz
    share/myrvex/samples/cities-30.xml share/myrvex/samples/colony-30.xml
    share/myrvex/samples/colony-30_Charts.xml share/myrvex/samples/colony-30_CitiesChart.xml
    share/myrvex/samples/eil51.tsp share/myrvex/samples/kroA100.tsp)
sizes=(16 22 24 32 48 64 128 256)
if [ "$with_gui" = ON ]; then
    expected+=(bin/myrvex bin/myrvex-plot share/man/man1/myrvex.1.gz share/applications/myrvex.desktop
        share/icons/hicolor/scalable/apps/myrvex.svg)
    for s in "${sizes[@]}"; do
        expected+=("share/icons/hicolor/${s}x${s}/apps/myrvex.png")
    done
fi
for f in "${expected[@]}"; do
    [ -f "$prefix/$f" ] || fail "not installed: $f"
done
(cd "$prefix" && find . -type f | sed 's|^\./||' | sort) >"$work/installed"
printf '%s\n' "${expected[@]}" | sort >"$work/expected"
if ! diff -u "$work/expected" "$work/installed" >"$work/diff"; then
    fail "the installed files are not the expected ones:"
    cat "$work/diff" >&2
fi
[ -x "$cli" ] || {
    echo "FAIL: $cli is not executable" >&2
    exit 1
}

# A listing of the prefix, to find anything the programs write there.
snapshot() { (cd "$prefix" && find . -printf '%p %s %T@ %m\n' | sort); }
snapshot >"$work/before"

# The version is the project's, everywhere.
[ "$("$cli" --version)" = "myrvex-cli $version" ] || fail "myrvex-cli --version: $("$cli" --version)"

# The installed runner on the installed samples, from a folder of its own.
mkdir "$work/run"
cd "$work/run"
expect_info() {
    local file=$1 kind=$2 out
    if ! out=$("$cli" info "$samples/$file" 2>&1); then
        fail "myrvex-cli info $file: $out"
    elif ! grep -qx "kind: $kind" <<<"$out"; then
        fail "myrvex-cli info $file is not a $kind: $out"
    fi
}
expect_info cities-30.xml "cities file"
expect_info colony-30.xml "colony graph file"
expect_info colony-30_Charts.xml "charts file"
expect_info colony-30_CitiesChart.xml "start-cities chart file"
"$cli" info "$samples/colony-30.xml" | grep -qx "charts: colony-30_Charts.xml" ||
    fail "the installed colony does not find its charts companion"

if ! "$cli" run --load-graph "$samples/colony-30.xml" --seed 1 --save-graph "$work/run/more.xml" \
    >"$work/run/more.csv" 2>"$work/run/more.err"; then
    fail "myrvex-cli run --load-graph on the sample colony: $(cat "$work/run/more.err")"
fi
# The loaded colony goes on from its saved epoch 500 to the next multiple of its run length.
[ "$(tail -n 1 "$work/run/more.csv" | cut -d, -f1)" = 1000 ] || fail "the continued sample colony did not reach epoch 1000"
[ -f "$work/run/more_Charts.xml" ] || fail "the continued colony lost its charts"
if ! "$cli" run --cities-file "$samples/cities-30.xml" --epochs 20 --seed 1 >"$work/run/cities.csv" 2>"$work/run/cities.err"; then
    fail "myrvex-cli run --cities-file on the sample cities"
fi
[ "$(wc -l <"$work/run/cities.csv")" = 21 ] || fail "the run on the sample cities printed $(wc -l <"$work/run/cities.csv") lines"
# The TSPLIB instances, with their published optimum for the excess.
for tsp in eil51 kroA100; do
    expect_info $tsp.tsp "TSPLIB instance"
    grep -q "^NAME *: *$tsp *$" "$samples/$tsp.tsp" || fail "$tsp.tsp is not the TSPLIB instance"
    if ! "$cli" run --tsp "$samples/$tsp.tsp" --epochs 5 --seed 1 >"$work/run/$tsp.csv" 2>"$work/run/$tsp.err"; then
        fail "myrvex-cli run --tsp on the sample $tsp: $(cat "$work/run/$tsp.err")"
    fi
    grep -q "optimum: [0-9]*, excess: " "$work/run/$tsp.err" || fail "the run on $tsp knows no optimum: $(cat "$work/run/$tsp.err")"
done
cd "$work"

if [ "$with_gui" = ON ]; then
    gui=$prefix/bin/myrvex
    # --help and --version answer without a display.
    [ "$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$gui" --version)" = "myrvex $version" ] ||
        fail "myrvex --version"
    out=$(desktop-file-validate "$prefix/share/applications/myrvex.desktop" 2>&1) || fail "desktop-file-validate: $out"
    [ -z "$out" ] || fail "desktop-file-validate: $out"
    grep -qx "Exec=myrvex" "$prefix/share/applications/myrvex.desktop" || fail "the desktop entry does not start myrvex"
    grep -qx "Icon=myrvex" "$prefix/share/applications/myrvex.desktop" || fail "the desktop entry has not the icon"
    for s in "${sizes[@]}"; do
        file -b "$prefix/share/icons/hicolor/${s}x${s}/apps/myrvex.png" | grep -q "PNG image data, $s x $s," ||
            fail "the ${s}x${s} icon is not a PNG of that size"
    done
fi

# The manual pages list exactly the options --help lists.
help_options() { "$1" --help | sed -n 's/^  \(-\{1,2\}[A-Za-z][A-Za-z0-9-]*\).*/\1/p' | sort -u; }
man_options() {
    gzip -dc "$1" | awk 'prev == ".TP" { print } { prev = $0 }' |
        sed -n 's/^\\fB\(\(\\-\)\{1,2\}[A-Za-z][A-Za-z0-9\\-]*\)\\fR.*/\1/p' | sed 's/\\-/-/g' | sort -u
}
programs=(myrvex-cli)
[ "$with_gui" = ON ] && programs+=(myrvex)
for p in "${programs[@]}"; do
    page=$prefix/share/man/man1/$p.1.gz
    help_options "$prefix/bin/$p" >"$work/$p.help"
    man_options "$page" >"$work/$p.man"
    [ -s "$work/$p.help" ] || fail "$p --help lists no option"
    if ! diff -u "$work/$p.help" "$work/$p.man" >"$work/diff"; then
        fail "the options of $p(1) differ from $p --help:"
        cat "$work/diff" >&2
    fi
    gzip -dc "$page" | grep -q "^\.TH ${p^^} \"1\" .* \"$p $version\"" || fail "$p(1) does not carry version $version"
    if command -v man >/dev/null; then
        MANWIDTH=80 man -l "$page" 2>/dev/null | grep -q "^NAME" || fail "man -l $p.1.gz shows no page"
    fi
done

snapshot >"$work/after"
if ! diff -u "$work/before" "$work/after" >"$work/diff"; then
    fail "something was written under the installation prefix:"
    cat "$work/diff" >&2
fi

if [ "$failures" -ne 0 ]; then
    echo "check-install: $failures failure(s)" >&2
    exit 1
fi
echo "check-install: the installed tree works"
