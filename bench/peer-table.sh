#!/usr/bin/env bash
# Side-by-side speed of myrvex-cli and a peer ACO program (ACOTSP 1.03, built elsewhere) on TSPLIB
# instances, printed as one Markdown table. Run with --help for what each row measures.
set -euo pipefail
export LC_ALL=C

usage() {
    cat <<'EOF'
Usage: bench/peer-table.sh --peer ACOTSP [--myrvex CLI] [--data DIR] [--pairs N]
           [--instances "kroA100 d198 ..."] [--core C] [--measures LIST] [--quick]
           [--target SECONDS] [--tto-instances "..."] [--tto-seeds N] [--tto-cap SECONDS]
           [--tto-cores "C1 C2 ..."] [--log FILE]

Prints a Markdown table: one row per measure, one column per instance. A cell is
"min/median/max" of the per-pair ratios, where a ratio above 1 means ours is faster.
Progress goes to standard error; --log FILE keeps every timing taken.

  --peer FILE       the peer's binary (ACOTSP 1.03, e.g. built with -O3 -march=native -fcommon)
  --myrvex FILE     myrvex-cli (default: build/src/cli/myrvex-cli beside this script)
  --data DIR        the folder of the TSPLIB .tsp files (default: $MYRVEX_TSPLIB_DIR)
  --pairs N         pairs per cell (default 3)
  --instances LIST  the columns (default: kroA100 d198 lin318 pcb442 att532 rat783 pcb1173
                    d1291 pr2392; --quick: kroA100 lin318 rat783)
  --core C          the core both programs are pinned to (default: the last one)
  --measures LIST   comma-separated, from acs20,acsall,mmas3opt,tto,memory,threads (default all)
  --target S        seconds the faster side spends in the E epochs of its long run (default 0.4;
                    --quick: 0.2); the number of epochs is found per instance from it
  --tto-instances   the time-to-optimum columns (default: lin318 pcb442 att532 rat783;
                    --quick: lin318)
  --tto-seeds N     seeds per time-to-optimum cell (default 10; --quick: 3)
  --tto-cap S       the CPU seconds a time-to-optimum run may take (default 10; --quick: 5)
  --tto-cores LIST  cores that run time-to-optimum seeds at once, each its own seeds, ours and
                    the peer's on the same core (default: --core alone)
  --quick           a short table: fewer instances and seeds, shorter runs (about a minute;
                    the default table takes about a quarter of an hour)

How it measures. Per core: both programs are pinned to the same core with taskset, the runs of
a pair alternate (ours, peer, ours, peer), and each run's process CPU time (user + sys, from the
shell's time) is taken. The set-up (reading the file, the distance matrix, the candidate lists)
is taken out by timing two epoch counts with the same seed, 2 and E + 2: the seconds per epoch
are (t(E + 2) - t(2)) / E, so they cover epochs 3 .. E + 2 of a run, the same ones for both
programs. (A short run costs only the set-up, so this halves the noise of E and 2E for less time.)
E is chosen per instance and measure so that the faster side spends about --target seconds in
its epochs at E, the slower at most six times that. Our runs have ten ants an epoch; the peer
runs --ants 10, and its --tours are 10 per epoch (it stops once tours >= --tours and CPU time
>= --time 0; its --optimum is left at its default of 1, which no tour reaches, so nothing ends
a timed run early).

Rows:
  acs20     Ant Colony System, 20 candidates, no local search; peer/ours CPU seconds per epoch.
            Ours: --alg "Ant Colony System" --beta 2 --evap 0.1 --set Candidates=20
              --set AcsRndSelTrsh=0.9 --set AcsLocEvapFactor=0.1
              --set "AcsPherSource=Ant Best To Date" --threads 1
            Peer: --acs --ants 10 --beta 2 --rho 0.1 --q0 0.9 --nnants 20 --localsearch 0
            The peer's global update always reinforces the best tour so far, hence our source.
  acsall    The same with every city a candidate (ours without Candidates). The peer has no
            such mode: it always chooses among its --nnants nearest cities, and takes that at
            most 100. Where an instance has at most 101 cities, --nnants n-1 puts every city
            on every list, which is the same choice; the row "acsall vs peer" fills only those
            cells. The row "acsall: our AS / our ACS" instead times ours against our own Ant
            System (--alg "Ant System", every city, beta 2, evap 0.1) on every instance: our AS
            seconds per epoch over our ACS ones.
  mmas3opt  Min-Max Ant System with 3-opt, 20 candidates, one thread; peer/ours CPU seconds per
            epoch (= ours/peer epochs per second).
            Ours: --alg "Min-Max Ant System" --beta 2 --evap 0.02 --set Candidates=20
              --set LocalSearch=3-opt --set LsNeighbours=20 --threads 1
            Peer: --mmas --ants 10 --beta 2 --rho 0.02 --nnants 20 --localsearch 3 --nnls 20
              --dlb 1 (its local-search default of 25 ants and rho 0.2 overridden)
            Both keep their trails between limits taken from the best tour (tau min =
            tau max / 2n with a local search), deposit the restart-best tour on a schedule
            that tightens as the run settles, and restart on convergence. What differs: the
            exact restart test and schedule thresholds, and ours evaporating every edge where
            the peer, with a local search, also updates its whole matrix; our 3-opt and the
            peer's both use neighbour lists of 20 and don't-look bits.
  tto       Min-Max Ant System with 3-opt as in mmas3opt, time to the optimum: the median over
            --tto-seeds seeds of each run's process CPU time (set-up included, for both) until
            it reaches the published optimum (ours --stop-at-optimum, peer --optimum OPT), ours
            then the peer's on one core for each seed. A run stops at --tto-cap CPU seconds
            (peer --time, ours ulimit -t) and then counts as the cap; a median at the cap is
            shown as ">cap". Once half the seeds of an instance have capped on both sides, the
            medians are settled and its remaining seeds are left out. The cell is "peer median /
            ours median" with the two medians in seconds, then how many runs reached the optimum,
            peer's and ours, of how many were run. The larger instances need a cap of minutes
            to give medians; --tto-cores spreads the seeds.
  memory    Peak resident memory (/usr/bin/time %M) of a three-epoch run less that of the same
            setup on a 24-city instance, over n(n-1): bytes per city pair, "ours / peer", for
            each of the six algorithms as they are (ours every city a candidate, the peer its 20
            nearest, no local search) and with 20 candidates and 3-opt (ours Candidates=20,
            LocalSearch=3-opt; peer --nnants 20 --localsearch 3 --nnls 20). Below a few hundred
            cities the few hundred KiB that peak sizes vary by are several bytes per pair.
  threads   Ours against ours, wall-clock, not pinned: Min-Max with 3-opt as in mmas3opt with the
            default threads and with --threads 4, seconds per epoch at --threads 1 over theirs.
            Two more columns, gen11 and gen100, are 11 and 100 random cities (--cities, one
            placement per seed); only these rows fill them.
EOF
}

die() {
    echo "peer-table.sh: $*" >&2
    exit 2
}

say() {
    echo "$*" >&2
}

SCRIPT_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
PEER=""
MYRVEX="$SCRIPT_DIR/../build/src/cli/myrvex-cli"
DATA="${MYRVEX_TSPLIB_DIR:-}"
PAIRS=""
INSTANCES=""
CORE=$(($(nproc) - 1))
MEASURES="acs20,acsall,mmas3opt,tto,memory,threads"
QUICK=0
TARGET=""
TTO_INSTANCES=""
TTO_SEEDS=""
TTO_CAP=""
TTO_CORES=""
LOG=""

need_value() {
    [[ $# -ge 2 && -n $2 ]] || die "$1 needs a value (see --help)"
}

while [[ $# -gt 0 ]]; do
    case $1 in
    --peer) need_value "$@"; PEER=$2; shift 2 ;;
    --myrvex) need_value "$@"; MYRVEX=$2; shift 2 ;;
    --data) need_value "$@"; DATA=$2; shift 2 ;;
    --pairs) need_value "$@"; PAIRS=$2; shift 2 ;;
    --instances) need_value "$@"; INSTANCES=$2; shift 2 ;;
    --core) need_value "$@"; CORE=$2; shift 2 ;;
    --measures) need_value "$@"; MEASURES=$2; shift 2 ;;
    --target) need_value "$@"; TARGET=$2; shift 2 ;;
    --tto-instances) need_value "$@"; TTO_INSTANCES=$2; shift 2 ;;
    --tto-seeds) need_value "$@"; TTO_SEEDS=$2; shift 2 ;;
    --tto-cap) need_value "$@"; TTO_CAP=$2; shift 2 ;;
    --tto-cores) need_value "$@"; TTO_CORES=$2; shift 2 ;;
    --log) need_value "$@"; LOG=$2; shift 2 ;;
    --quick) QUICK=1; shift ;;
    -h | --help) usage; exit 0 ;;
    *) die "unknown option $1 (see --help)" ;;
    esac
done

if [[ $QUICK -eq 1 ]]; then
    : "${PAIRS:=3}" "${INSTANCES:=kroA100 lin318 rat783}" "${TARGET:=0.2}"
    : "${TTO_INSTANCES:=lin318}" "${TTO_SEEDS:=3}" "${TTO_CAP:=5}"
else
    : "${PAIRS:=3}" "${INSTANCES:=kroA100 d198 lin318 pcb442 att532 rat783 pcb1173 d1291 pr2392}"
    : "${TARGET:=0.4}" "${TTO_INSTANCES:=lin318 pcb442 att532 rat783}" "${TTO_SEEDS:=10}" "${TTO_CAP:=10}"
fi

[[ -n $PEER ]] || die "--peer is required (see --help)"
[[ -x $PEER ]] || die "the peer $PEER is not an executable file"
[[ -x $MYRVEX ]] || die "myrvex-cli $MYRVEX is not an executable file (make build first, or --myrvex)"
[[ -n $DATA && -d $DATA ]] || die "--data (or MYRVEX_TSPLIB_DIR) must name the folder of the .tsp files"
[[ $PAIRS =~ ^[1-9][0-9]?$ ]] || die "--pairs must be 1..99"
[[ $TTO_SEEDS =~ ^[1-9][0-9]?$ ]] || die "--tto-seeds must be 1..99"
[[ $TTO_CAP =~ ^[1-9][0-9]{0,4}$ ]] || die "--tto-cap must be whole seconds, 1..99999"
[[ $CORE =~ ^[0-9]+$ ]] || die "--core must be a core number"
[[ $TARGET =~ ^[0-9]*\.?[0-9]+$ ]] || die "--target must be a number of seconds"
command -v taskset >/dev/null || die "taskset is needed (util-linux)"
[[ -x /usr/bin/time ]] || die "/usr/bin/time is needed for the memory row (package time)"
: "${TTO_CORES:=$CORE}"
for c in $CORE ${TTO_CORES//,/ }; do
    [[ $c =~ ^[0-9]+$ ]] || die "a core is a number: $c"
    taskset -c "$c" true 2>/dev/null || die "cannot pin to core $c"
done

want() {
    [[ ",$MEASURES," == *",$1,"* ]]
}
for m in ${MEASURES//,/ }; do
    case $m in
    acs20 | acsall | mmas3opt | tto | memory | threads) ;;
    *) die "unknown measure $m (acs20,acsall,mmas3opt,tto,memory,threads)" ;;
    esac
done

# Absolute paths: the runs happen in a scratch folder, where the peer may drop its result files.
PEER=$(cd "$(dirname "$PEER")" && pwd)/$(basename "$PEER")
MYRVEX=$(cd "$(dirname "$MYRVEX")" && pwd)/$(basename "$MYRVEX")
DATA=$(cd "$DATA" && pwd)
WORK=$(mktemp -d "${TMPDIR:-/tmp}/peer-table.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"
if [[ -n $LOG ]]; then
    case $LOG in /*) ;; *) LOG="$OLDPWD/$LOG" ;; esac
    : >"$LOG"
fi

log() {
    if [[ -n $LOG ]]; then
        echo "$*" >>"$LOG"
    fi
}

if ! want tto; then
    TTO_INSTANCES=""
fi
for inst in $INSTANCES $TTO_INSTANCES; do
    [[ $inst =~ ^[A-Za-z0-9_.-]+$ ]] || die "an instance is the name of a .tsp file without the folder: $inst"
    [[ -f $DATA/$inst.tsp ]] || die "$DATA/$inst.tsp is missing"
done

# ---- the instances ------------------------------------------------------------------------------

declare -A SIZE OPT

# The cities of a TSPLIB file, from its DIMENSION line.
size_of() {
    awk -F: 'toupper($1) ~ /^ *DIMENSION *$/ { gsub(/ /, "", $2); print $2; exit }' "$1"
}

for inst in $INSTANCES $TTO_INSTANCES; do
    SIZE[$inst]=$(size_of "$DATA/$inst.tsp")
    [[ ${SIZE[$inst]} =~ ^[0-9]+$ ]] || die "no DIMENSION in $DATA/$inst.tsp"
done
SIZE[gen11]=11
SIZE[gen100]=100

# A small instance of 24 cities for the memory baseline, more than the 20 neighbours asked for.
{
    echo "NAME : tiny24"
    echo "TYPE : TSP"
    echo "DIMENSION : 24"
    echo "EDGE_WEIGHT_TYPE : EUC_2D"
    echo "NODE_COORD_SECTION"
    for i in $(seq 1 24); do
        echo "$i $(((i * 7919) % 1000)) $(((i * 104729) % 997))"
    done
    echo "EOF"
} >"$WORK/tiny24.tsp"

# ---- timing one run ---------------------------------------------------------------------------

RUN_CPU=0
RUN_WALL=0
RUN_STATUS=0
RUN_OUT=/dev/null
SCRATCH=$WORK

# Runs "$@" (pinned to $CORE when $1 is "pin", else as it is) with its standard output in
# $RUN_OUT and its standard error in $SCRATCH/err; sets RUN_CPU (user + sys) and RUN_WALL seconds.
run_timed() {
    local pin=$1
    shift
    local -a cmd=("$@")
    if [[ $pin == pin ]]; then
        cmd=(taskset -c "$CORE" "$@")
    fi
    local TIMEFORMAT='%3U %3S %3R'
    local user sys wall
    RUN_STATUS=0
    { time "${cmd[@]}" >"$RUN_OUT" 2>"$SCRATCH/err"; } 2>"$SCRATCH/time" || RUN_STATUS=$?
    read -r user sys wall <"$SCRATCH/time"
    RUN_CPU=$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.3f", u + s }')
    RUN_WALL=$wall
    log "$RUN_CPU cpu $RUN_WALL wall status $RUN_STATUS: ${cmd[*]}"
}

# ---- the commands -------------------------------------------------------------------------------
# Each fills CMD for one side on instance $1 with $2 epochs and seed $3.

CMD=()

ours_source() {
    case $1 in
    gen11 | gen100) CMD+=(--cities "${SIZE[$1]}" --symmetric) ;;
    *) CMD+=(--tsp "$DATA/$1.tsp") ;;
    esac
}

ours_acs() {
    CMD=("$MYRVEX" run --alg "Ant Colony System")
    ours_source "$1"
    CMD+=(--beta 2 --evap 0.1 --set AcsRndSelTrsh=0.9 --set AcsLocEvapFactor=0.1
        --set "AcsPherSource=Ant Best To Date" --threads 1 --epochs "$2" --seed "$3")
}

side_ours_acs20() {
    ours_acs "$@"
    CMD+=(--set Candidates=20)
}

side_ours_acsall() {
    ours_acs "$@"
}

side_ours_asall() {
    CMD=("$MYRVEX" run --alg "Ant System")
    ours_source "$1"
    CMD+=(--beta 2 --evap 0.1 --threads 1 --epochs "$2" --seed "$3")
}

peer_acs() {
    CMD=("$PEER" --tsplibfile "$DATA/$1.tsp" --acs --ants 10 --alpha 1 --beta 2 --rho 0.1 --q0 0.9
        --localsearch 0 --tries 1 --tours $((10 * $2)) --time 0 --seed "$3" --quiet)
}

side_peer_acs20() {
    peer_acs "$@"
    CMD+=(--nnants 20)
}

side_peer_acsall() {
    peer_acs "$@"
    CMD+=(--nnants $((SIZE[$1] - 1)))
}

# Min-Max with 3-opt on $4 threads ("" for the default).
ours_mmas() {
    local n=${SIZE[$1]}
    local cand=$((n - 1 < 20 ? n - 1 : 20))
    CMD=("$MYRVEX" run --alg "Min-Max Ant System")
    ours_source "$1"
    CMD+=(--beta 2 --evap 0.02 --set "Candidates=$cand" --set LocalSearch=3-opt --set "LsNeighbours=$cand"
        --epochs "$2" --seed "$3")
    if [[ -n ${4:-} ]]; then
        CMD+=(--threads "$4")
    fi
}

side_ours_mmas1() {
    ours_mmas "$1" "$2" "$3" 1
}

side_ours_mmasdef() {
    ours_mmas "$1" "$2" "$3" ""
}

side_ours_mmas4() {
    ours_mmas "$1" "$2" "$3" 4
}

side_peer_mmas() {
    CMD=("$PEER" --tsplibfile "$DATA/$1.tsp" --mmas --ants 10 --alpha 1 --beta 2 --rho 0.02 --nnants 20
        --localsearch 3 --nnls 20 --dlb 1 --tries 1 --tours $((10 * $2)) --time 0 --seed "$3" --quiet)
}

# ---- numbers ------------------------------------------------------------------------------------

# "min/median/max" of the numbers given, two decimals.
spread() {
    printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 }
        END {
            m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
            printf "%.2f/%.2f/%.2f", v[1], m, v[NR]
        }'
}

median() {
    printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 }
        END { printf "%.3f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# ---- ratios of seconds per epoch ----------------------------------------------------------------

# The time of one side at $3 epochs: CPU time pinned, or wall-clock ($1 = "wall") not pinned.
CLOCK=cpu
side_time() {
    local side=$1 inst=$2 epochs=$3 seed=$4
    "side_$side" "$inst" "$epochs" "$seed"
    if [[ $CLOCK == wall ]]; then
        run_timed free "${CMD[@]}"
        [[ $RUN_STATUS -eq 0 ]] || die "this run failed ($(head -c 300 "$SCRATCH/err")): ${CMD[*]}"
        SIDE_T=$RUN_WALL
    else
        run_timed pin "${CMD[@]}"
        [[ $RUN_STATUS -eq 0 ]] || die "this run failed ($(head -c 300 "$SCRATCH/err")): ${CMD[*]}"
        SIDE_T=$RUN_CPU
    fi
}

# The epochs E at which the fastest of the sides spends about $TARGET seconds in its epochs, but
# the slowest no more than six times that: doubling from 2 epochs until the fastest has grown by
# a third of the target (or the slowest by twice it) since 2 epochs, then scaled.
EPOCHS=0
calibrate() {
    local inst=$1
    shift
    local e=2 side
    declare -A t0
    for side in "$@"; do
        side_time "$side" "$inst" "$e" 1
        t0[$side]=$SIDE_T
    done
    local grown
    while :; do
        e=$((e * 2))
        grown=""
        for side in "$@"; do
            side_time "$side" "$inst" "$e" 1
            grown+=" $(awk -v t="$SIDE_T" -v t0="${t0[$side]}" 'BEGIN { print t - t0 }')"
        done
        # shellcheck disable=SC2086 # the list of times, split on purpose
        if printf '%s\n' $grown | awk -v t="$TARGET" 'NR == 1 || $1 < lo { lo = $1 } NR == 1 || $1 > hi { hi = $1 }
            END { exit !(lo >= t / 3 || hi >= 2 * t) }' || [[ $e -ge 4194304 ]]; then
            break
        fi
    done
    # shellcheck disable=SC2086 # as above
    EPOCHS=$(printf '%s\n' $grown | awk -v e="$e" -v t="$TARGET" '
        NR == 1 || $1 < lo { lo = $1 } NR == 1 || $1 > hi { hi = $1 }
        END {
            fast = lo > 0 ? lo / (e - 2) : 0
            slow = hi > 0 ? hi / (e - 2) : 0
            n = fast > 0 ? t / fast : e
            if (slow > 0 && n > 6 * t / slow) n = 6 * t / slow
            n = int(n + 0.5)
            print (n > e ? n : e) }')
}

# Seconds per epoch of each side, from a run of 2 epochs and one of E + 2 with the same seed, so
# that the difference is epochs 3 .. E + 2 of one run; PER[side].
declare -A PER
per_epoch_pair() {
    local inst=$1 seed=$2
    shift 2
    local side
    declare -A shortrun
    for side in "$@"; do
        side_time "$side" "$inst" 2 "$seed"
        shortrun[$side]=$SIDE_T
    done
    for side in "$@"; do
        side_time "$side" "$inst" $((EPOCHS + 2)) "$seed"
        PER[$side]=$(awk -v a="${shortrun[$side]}" -v b="$SIDE_T" -v e="$EPOCHS" 'BEGIN {
            d = b - a
            printf "%.9f", (d > 0.001 ? d : 0.001) / e }')
    done
}

# A cell of ratios PER[reference] / PER[other] over the pairs; the others run first in each pair.
# Sets CELLS[row:inst] for each (row, other) given as row=side after the reference.
declare -A CELLS
ratio_cells() {
    local inst=$1 ref=$2
    shift 2
    local -a rows=() sides=()
    local spec
    for spec in "$@"; do
        rows+=("${spec%%=*}")
        sides+=("${spec#*=}")
    done
    calibrate "$inst" "${sides[@]}" "$ref"
    say "  $inst: 2 and $((EPOCHS + 2)) epochs"
    declare -A ratios
    local p k
    for ((p = 1; p <= PAIRS; p++)); do
        per_epoch_pair "$inst" "$p" "${sides[@]}" "$ref"
        for k in "${!sides[@]}"; do
            ratios[$k]+=" $(awk -v r="${PER[$ref]}" -v o="${PER[${sides[$k]}]}" 'BEGIN { printf "%.4f", r / o }')"
        done
    done
    for k in "${!sides[@]}"; do
        # shellcheck disable=SC2086 # the list of ratios, split on purpose
        CELLS[${rows[$k]}:$inst]=$(spread ${ratios[$k]})
    done
}

# ---- the measures -------------------------------------------------------------------------------

ROWS=()
declare -A ROW_NAME

add_row() {
    ROWS+=("$1")
    ROW_NAME[$1]=$2
}

if want acs20; then
    add_row acs20 "acs20: ACS, 20 candidates, peer/ours CPU per epoch"
    say "acs20"
    for inst in $INSTANCES; do
        ratio_cells "$inst" peer_acs20 acs20=ours_acs20
    done
fi

if want acsall; then
    add_row acsall "acsall vs peer: ACS, every city (peer --nnants n-1), peer/ours"
    add_row acsall_as "acsall: our AS / our ACS, every city, CPU per epoch"
    say "acsall"
    for inst in $INSTANCES; do
        ratio_cells "$inst" ours_asall acsall_as=ours_acsall
        if [[ ${SIZE[$inst]} -le 101 ]]; then
            ratio_cells "$inst" peer_acsall acsall=ours_acsall
        fi
    done
fi

if want mmas3opt; then
    add_row mmas3opt "mmas3opt: MMAS+3-opt, 20 candidates, 1 thread, peer/ours CPU per epoch"
    say "mmas3opt"
    for inst in $INSTANCES; do
        ratio_cells "$inst" peer_mmas mmas3opt=ours_mmas1
    done
fi

COLUMNS_LIST=$INSTANCES
if want tto; then
    for inst in $TTO_INSTANCES; do
        [[ " $COLUMNS_LIST " == *" $inst "* ]] || COLUMNS_LIST+=" $inst"
    done
fi

# One seed of the time to the optimum on $CORE, ours then the peer's; "ours_s ours_reached peer_s
# peer_reached" goes to $WORK/tto/INSTANCE.SEED, or "error" when a run failed otherwise.
tto_seed() {
    local inst=$1 s=$2 ours ours_ok=0 peer peer_ok=0 best
    side_ours_mmas1 "$inst" 100000000 "$s"
    CMD+=(--stop-at-optimum)
    # shellcheck disable=SC2016 # expanded by the inner shell
    run_timed pin bash -c 'ulimit -t "$1"; shift; exec "$@"' _ "$TTO_CAP" "${CMD[@]}"
    ours=$TTO_CAP
    if [[ $RUN_STATUS -eq 0 ]] && grep -q "^optimum .* reached" "$SCRATCH/err"; then
        ours=$RUN_CPU
        ours_ok=1
    elif [[ $RUN_STATUS -ne 137 && $RUN_STATUS -ne 152 ]]; then
        # Only the CPU limit (SIGKILL or SIGXCPU) may end our run before the optimum.
        echo error >"$WORK/tto/$inst.$s"
        say "  $inst seed $s: myrvex-cli failed: $(head -c 300 "$SCRATCH/err")"
        return
    fi
    # One tour suffices; the time cap or the optimum ends the run.
    CMD=("$PEER" --tsplibfile "$DATA/$inst.tsp" --mmas --ants 10 --alpha 1 --beta 2 --rho 0.02
        --nnants 20 --localsearch 3 --nnls 20 --dlb 1 --tries 1 --tours 1 --time "$TTO_CAP"
        --optimum "${OPT[$inst]}" --seed "$s" --quiet)
    RUN_OUT=$SCRATCH/out
    run_timed pin "${CMD[@]}"
    RUN_OUT=/dev/null
    best=$(sed -n 's/^try 0, Best \([0-9][0-9]*\),.*/\1/p' "$SCRATCH/out" | tail -n 1)
    if [[ $RUN_STATUS -ne 0 || -z $best ]]; then
        echo error >"$WORK/tto/$inst.$s"
        say "  $inst seed $s: the peer failed: $(head -c 300 "$SCRATCH/err")"
        return
    fi
    peer=$TTO_CAP
    if [[ $best -le ${OPT[$inst]} ]]; then
        peer=$RUN_CPU
        peer_ok=1
    fi
    echo "$ours $ours_ok $peer $peer_ok" >"$WORK/tto/$inst.$s.part"
    mv "$WORK/tto/$inst.$s.part" "$WORK/tto/$inst.$s"
    say "  $inst seed $s, core $CORE: ours $ours s, peer $peer s"
}

# Whether the seeds of $1 done so far put both medians at the cap already.
tto_settled() {
    local f ours_ok peer_ok ours_capped=0 peer_capped=0 half=$(((TTO_SEEDS + 1) / 2))
    for f in "$WORK/tto/$1".*; do
        [[ -f $f && $f != *.part ]] || continue
        read -r _ ours_ok _ peer_ok _ <"$f"
        [[ ${ours_ok:-} == 0 ]] && ours_capped=$((ours_capped + 1))
        [[ ${peer_ok:-} == 0 ]] && peer_capped=$((peer_capped + 1))
    done
    [[ $ours_capped -ge $half && $peer_capped -ge $half ]]
}

# Worker $1 of $2 on core $3: every $2-th of the (instance, seed) jobs from the $1-th.
tto_worker() {
    CORE=$3
    SCRATCH=$WORK/worker$1
    mkdir -p "$SCRATCH"
    local k=0 inst s
    for inst in $TTO_INSTANCES; do
        for ((s = 1; s <= TTO_SEEDS; s++)); do
            if [[ $((k % $2)) -eq $1 ]] && ! tto_settled "$inst"; then
                tto_seed "$inst" "$s"
            fi
            k=$((k + 1))
        done
    done
}

if want tto; then
    add_row tto "tto: MMAS+3-opt CPU s to the optimum, median peer/ours (peer s / ours s; optimum reached peer, ours of runs)"
    read -r -a tto_cores <<<"${TTO_CORES//,/ }"
    say "tto (cap ${TTO_CAP} s, $TTO_SEEDS seeds, cores ${tto_cores[*]})"
    mkdir -p "$WORK/tto"
    for inst in $TTO_INSTANCES; do
        "$MYRVEX" run --tsp "$DATA/$inst.tsp" --epochs 1 --seed 1 2>"$WORK/err" >/dev/null ||
            die "myrvex-cli cannot read $inst: $(head -c 300 "$WORK/err")"
        OPT[$inst]=$(sed -n 's/.*optimum: \([0-9][0-9]*\).*/\1/p' "$WORK/err" | tail -n 1)
        [[ -n ${OPT[$inst]} ]] || die "myrvex-cli knows no optimum of $inst"
    done
    for k in "${!tto_cores[@]}"; do
        tto_worker "$k" "${#tto_cores[@]}" "${tto_cores[$k]}" &
    done
    wait
    for inst in $TTO_INSTANCES; do
        ours_t=()
        peer_t=()
        ours_reached=0
        peer_reached=0
        for ((s = 1; s <= TTO_SEEDS; s++)); do
            f=$WORK/tto/$inst.$s
            [[ -f $f ]] || continue
            read -r ours ours_ok peer peer_ok <"$f"
            [[ $ours != error ]] || die "a time-to-optimum run of $inst (seed $s) failed; see above"
            ours_t+=("$ours")
            peer_t+=("$peer")
            ours_reached=$((ours_reached + ours_ok))
            peer_reached=$((peer_reached + peer_ok))
        done
        runs=${#ours_t[@]}
        om=$(median "${ours_t[@]}")
        pm=$(median "${peer_t[@]}")
        # A median at the cap is a lower bound of the real one: fewer than half the runs reached it.
        half=$(((runs + 1) / 2))
        ours_open=$((runs - ours_reached >= half))
        peer_open=$((runs - peer_reached >= half))
        om_text=$om
        pm_text=$pm
        if [[ $ours_open -eq 1 ]]; then om_text=">$TTO_CAP"; fi
        if [[ $peer_open -eq 1 ]]; then pm_text=">$TTO_CAP"; fi
        ratio=$(awk -v p="$pm" -v o="$om" 'BEGIN { printf "%.2f", p / o }')
        if [[ $ours_open -eq 1 && $peer_open -eq 1 ]]; then
            ratio="?"
        elif [[ $peer_open -eq 1 ]]; then
            ratio=">$ratio"
        elif [[ $ours_open -eq 1 ]]; then
            ratio="<$ratio"
        fi
        CELLS[tto:$inst]="$ratio ($pm_text / $om_text; $peer_reached, $ours_reached of $runs)"
    done
fi

if want memory; then
    say "memory"
    # PEAK: the peak resident KiB of the command in CMD.
    PEAK=0
    peak_kib() {
        /usr/bin/time -o "$WORK/mem" -f %M "${CMD[@]}" >/dev/null 2>"$WORK/err" ||
            die "this run failed ($(head -c 300 "$WORK/err")): ${CMD[*]}"
        PEAK=$(tail -n 1 "$WORK/mem")
    }
    mem_ours() { # instance-file alg variant
        CMD=("$MYRVEX" run --alg "$2" --tsp "$1" --beta 2 --epochs 3 --seed 1 --threads 1)
        if [[ $3 == ls ]]; then
            CMD+=(--set Candidates=20 --set LocalSearch=3-opt --set LsNeighbours=20)
        fi
    }
    mem_peer() { # instance-file flag variant
        CMD=("$PEER" --tsplibfile "$1" "$2" --ants 10 --beta 2 --nnants 20 --tries 1 --tours 30 --time 0
            --seed 1 --quiet)
        if [[ $3 == ls ]]; then
            CMD+=(--localsearch 3 --nnls 20 --dlb 1)
        else
            CMD+=(--localsearch 0)
        fi
    }
    algs=("Ant System" "Elitist Ant System" "Ranked Ant System" "Min-Max Ant System" "Best-Worst Ant System"
        "Ant Colony System")
    flags=(--as --eas --ras --mmas --bwas --acs)
    short=(AS EAS RAS MMAS BWAS ACS)
    for k in "${!algs[@]}"; do
        for variant in plain ls; do
            row="mem_${short[$k]}_$variant"
            if [[ $variant == plain ]]; then
                add_row "$row" "memory B/pair ours/peer: ${short[$k]}"
            else
                add_row "$row" "memory B/pair ours/peer: ${short[$k]}, 20 candidates, 3-opt"
            fi
            mem_ours "$WORK/tiny24.tsp" "${algs[$k]}" "$variant"
            peak_kib
            ours0=$PEAK
            mem_peer "$WORK/tiny24.tsp" "${flags[$k]}" "$variant"
            peak_kib
            peer0=$PEAK
            for inst in $INSTANCES; do
                n=${SIZE[$inst]}
                mem_ours "$DATA/$inst.tsp" "${algs[$k]}" "$variant"
                peak_kib
                ours=$PEAK
                mem_peer "$DATA/$inst.tsp" "${flags[$k]}" "$variant"
                peak_kib
                peer=$PEAK
                log "memory $row $inst: ours $ours KiB (base $ours0), peer $peer KiB (base $peer0)"
                CELLS[$row:$inst]=$(awk -v o="$ours" -v o0="$ours0" -v p="$peer" -v p0="$peer0" -v n="$n" \
                    'BEGIN { pairs = n * (n - 1); printf "%.1f / %.1f", (o - o0) * 1024 / pairs, (p - p0) * 1024 / pairs }')
            done
            say "  ${short[$k]} $variant"
        done
    done
fi


if want threads; then
    add_row threads_def "threads: default vs --threads 1, MMAS+3-opt, wall per epoch"
    add_row threads_4 "threads: --threads 4 vs --threads 1, MMAS+3-opt, wall per epoch"
    say "threads (wall-clock, not pinned)"
    CLOCK=wall
    for inst in $INSTANCES gen11 gen100; do
        ratio_cells "$inst" ours_mmas1 threads_def=ours_mmasdef threads_4=ours_mmas4
    done
    CLOCK=cpu
    COLUMNS_LIST+=" gen11 gen100"
fi

# ---- the table ----------------------------------------------------------------------------------

header="| measure |"
rule="|---|"
for inst in $COLUMNS_LIST; do
    header+=" $inst (${SIZE[$inst]}) |"
    rule+="---|"
done
echo "$header"
echo "$rule"
for row in "${ROWS[@]}"; do
    line="| ${ROW_NAME[$row]} |"
    for inst in $COLUMNS_LIST; do
        line+=" ${CELLS[$row:$inst]:-—} |"
    done
    echo "$line"
done
echo
echo "Core $CORE, $PAIRS pair(s) per cell, runs of 2 and E + 2 epochs (E per cell on standard error), target $TARGET s;" \
    "time to optimum over up to $TTO_SEEDS seed(s), cap $TTO_CAP s, cores $TTO_CORES; $SECONDS s in all."
echo "myrvex-cli: $("$MYRVEX" --version 2>&1 | head -n 1); peer: $PEER"
