#!/bin/bash
# bench/peer-table.sh end to end: a short table against a stand-in for the peer that burns CPU in
# proportion to the tours asked for, and the refusals of what cannot be measured.
# Usage: peer_table_test.sh SOURCE_DIR MYRVEX_CLI
set -u
src=$1
cli=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cat >"$work/peer" <<'PEER'
#!/bin/bash
tours=10
while [ $# -gt 0 ]; do
    case "$1" in --tours) tours=$2; shift ;; esac
    shift
done
i=0
while [ $i -lt $((tours * 20)) ]; do i=$((i + 1)); done
PEER
chmod +x "$work/peer"

"$src/bench/peer-table.sh" --peer "$work/peer" --myrvex "$cli" --data "$src/tests/data/tsplib" \
    --instances kroA100 --measures acs20,mmas3opt --pairs 1 --target 0.05 >"$work/table.md" 2>"$work/err" ||
    fail "the short table exited $? ($(tail -3 "$work/err"))"
grep -q '^| measure | kroA100 (100) |$' "$work/table.md" || fail "no header row: $(cat "$work/table.md")"
for row in acs20 mmas3opt; do
    grep -Eq "^\| ${row}: [^|]*\| [0-9.]+/[0-9.]+/[0-9.]+ \|$" "$work/table.md" || fail "no figures in the $row row"
done

"$src/bench/peer-table.sh" --help | grep -q '^  acs20 ' || fail "--help does not describe the rows"
expect_refusal() {
    local what=$1
    shift
    "$src/bench/peer-table.sh" "$@" >/dev/null 2>"$work/err"
    local rc=$?
    [ $rc -eq 2 ] || fail "$what: exit $rc, not 2"
    grep -q 'peer-table.sh: ' "$work/err" || fail "$what: no message"
}
expect_refusal "a missing peer" --peer "$work/none" --data "$src/tests/data/tsplib"
expect_refusal "a missing data folder" --peer "$work/peer" --data "$work/none"
expect_refusal "an unknown option" --bogus
echo "peer table: ok"
