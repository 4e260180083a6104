#!/usr/bin/env bash
# Checks the Debian package that `make package` built: its name, version and architecture, the
# dependencies dpkg-shlibdeps found, its file list (exactly the install rules' files under /usr,
# owned by root, no build paths), that no file inside names the source or build folder, and that
# the packaged programs report the package's version.
# Usage: check-package.sh PACKAGE.deb BUILD_DIR
set -euo pipefail
deb=$1
build=$(cd "$2" && pwd)
source_dir=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")

work=$(mktemp -d "${TMPDIR:-/tmp}/myrvex-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = myrvex ] || fail "package name: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "package version $(field Version), the project's is $version"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "architecture: $(field Architecture)"
[ "$(basename "$deb")" = "myrvex_${version}_$(dpkg --print-architecture).deb" ] || fail "file name: $(basename "$deb")"

# Package tools show the description in 80 columns.
long=$(field Description | awk 'length($0) > 80')
[ -z "$long" ] || fail "description lines longer than 80 characters: $long"

# The dependencies come from the linked libraries, each with the version dpkg-shlibdeps requires.
depends=$(field Depends)
for lib in libc6 libstdc++6 libpugixml1v5 libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6; do
    grep -Eq "(^|, )${lib//+/\\+}(:[a-z0-9]+)? \(>= [^)]+\)" <<<"$depends" || fail "Depends lacks $lib: $depends"
done

# The file list.
dpkg-deb --contents "$deb" >"$work/contents"
awk '{ print $6 }' "$work/contents" | sed 's|^\./|/|; s|/$||' | grep -v '^$' | sort >"$work/paths"
sizes=(16 22 24 32 48 64 128 256)
files=(/usr/bin/myrvex /usr/bin/myrvex-cli /usr/bin/myrvex-plot /usr/share/applications/myrvex.desktop
    /usr/share/icons/hicolor/scalable/apps/myrvex.svg
    /usr/share/man/man1/myrvex.1.gz /usr/share/man/man1/myrvex-cli.1.gz
    /usr/share/myrvex/samples/cities-30.xml /usr/share/myrvex/samples/colony-30.xml
    /usr/share/myrvex/samples/colony-30_Charts.xml /usr/share/myrvex/samples/colony-30_CitiesChart.xml
    /usr/share/myrvex/samples/eil51.tsp /usr/share/myrvex/samples/kroA100.tsp)
for s in "${sizes[@]}"; do
    files+=("/usr/share/icons/hicolor/${s}x${s}/apps/myrvex.png")
done
# Every file and each folder above it, up to /usr.
for f in "${files[@]}"; do
    d=$f
    while [ "$d" != / ]; do
        echo "$d"
        d=$(dirname "$d")
    done
done | sort -u >"$work/expected"
if ! diff -u "$work/expected" "$work/paths" >"$work/diff"; then
    fail "the package's files are not the expected ones:"
    cat "$work/diff" >&2
fi
awk '$2 != "root/root" { print "owner " $2 ": " $6 }' "$work/contents" >"$work/owners"
[ ! -s "$work/owners" ] || fail "files not owned by root: $(cat "$work/owners")"
awk '$1 ~ /^-/ && $6 ~ /\/bin\// && $1 != "-rwxr-xr-x" { print } $1 ~ /^-/ && $6 !~ /\/bin\// && $1 != "-rw-r--r--" { print }' \
    "$work/contents" >"$work/modes"
[ ! -s "$work/modes" ] || fail "files with unusual modes: $(cat "$work/modes")"

# No build path inside any file (the programs are stripped, the manual pages and samples carry none).
dpkg-deb --extract "$deb" "$work/root"
for path in "$source_dir" "$build"; do
    found=$(grep -rlF -- "$path" "$work/root" || true)
    [ -z "$found" ] || fail "files naming $path: $found"
done
for b in myrvex myrvex-cli; do
    file -b "$work/root/usr/bin/$b" | grep -q ', stripped' || fail "/usr/bin/$b is not stripped"
done

# The packaged programs carry the package's version.
[ "$("$work/root/usr/bin/myrvex-cli" --version)" = "myrvex-cli $version" ] || fail "the packaged myrvex-cli --version"
[ "$(env -u DISPLAY -u WAYLAND_DISPLAY "$work/root/usr/bin/myrvex" --version)" = "myrvex $version" ] ||
    fail "the packaged myrvex --version"
gzip -dc "$work/root/usr/share/man/man1/myrvex-cli.1.gz" | grep -q '/usr/share/myrvex/samples/' ||
    fail "myrvex-cli(1) does not name the installed samples folder"
desktop-file-validate "$work/root/usr/share/applications/myrvex.desktop" || fail "desktop-file-validate"

if [ "$failures" -ne 0 ]; then
    echo "check-package: $failures failure(s) in $deb" >&2
    exit 1
fi
echo "check-package: $deb is sound (Depends: $depends)"
