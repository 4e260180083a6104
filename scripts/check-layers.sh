#!/usr/bin/env bash
# Fails when a source file includes a folder that its layer may not see, so that the folders stay
# layered without include cycles. Usage: scripts/check-layers.sh [SRC]   (SRC: src/)
#
# Includes are named from the include roots src/gui/ and src/core/ ("views/CStRes.h",
# "engine/CColony.h"), the runner's as "cli/CliSweep.h"; "./" and "../" paths are resolved from
# the including file. A folder may include itself and the folders on lower lines of
# its table, never those on its own line or above.
set -euo pipefail

check_core=1
src=${1:-$(dirname "$0")/../src}
if [ ! -d "$src" ]; then
    echo "check-layers: no folder $src" >&2
    exit 2
fi
src=$(cd "$src" && pwd)

# src/gui/, top down. Commands and dialogs sit side by side: neither includes the other.
gui_layers=(
    "app"
    "commands dialogs"
    "views"
    "controls/chart controls/label controls/slider"
    "context gfx res"
)
# src/core/, top down: the engine runs on the parameter tables, which know nothing of it.
core_layers=(
    "files"
    "snapshot"
    "run"
    "stats"
    "engine"
    "params"
    "chart"
)
# Always: the core includes nothing of the desktop, the runner or the chart tool, nor any Qt
# header; the runner (src/cli/) includes the core only; nothing but the chart tool (src/plot/,
# on the desktop library) includes the desktop, and nothing includes the tool.

declare -A gui_rank core_rank
for i in "${!gui_layers[@]}"; do
    for f in ${gui_layers[$i]}; do gui_rank[$f]=$i; done
done
for i in "${!core_layers[@]}"; do
    for f in ${core_layers[$i]}; do core_rank[$f]=$i; done
done

# The functions answer in REPLY: a subshell per include would make the check slow.

# The folder of the table that holds a path below src/gui/ or src/core/ (longest match), or "".
match() { # $1 = gui|core, $2 = path below that root
    local -n ranks=${1}_rank
    local f
    REPLY=""
    for f in "${!ranks[@]}"; do
        if [[ "$2" == "$f" || "$2" == "$f/"* ]] && [ ${#f} -gt ${#REPLY} ]; then
            REPLY=$f
        fi
    done
}

# Where a path below src/ lies: "gui F", "core F", "cli", "plot", "gui ?" or "core ?" (a folder
# missing from the tables), or "" (outside these trees).
place() { # $1 = path below src/
    case "$1" in
    gui/*)
        match gui "${1#gui/}"
        REPLY="gui ${REPLY:-?}"
        ;;
    core/*)
        match core "${1#core/}"
        REPLY="core ${REPLY:-?}"
        ;;
    cli/*) REPLY=cli ;;
    plot/*) REPLY=plot ;;
    *) REPLY="" ;;
    esac
}

# What an include names, as a place; "" when it names none of ours (a same-folder or generated
# header, a system header).
target() { # $1 = including file below src/, $2 = included path
    local inc=$2
    case "$inc" in
    ./* | ../*)
        inc=$(realpath -m "$(dirname "$src/$1")/$inc")
        case "$inc" in
        "$src"/*) place "${inc#"$src"/}" ;;
        *) REPLY="" ;;
        esac
        return
        ;;
    gui/* | core/* | cli/* | plot/*)
        place "$inc"
        return
        ;;
    */*) ;;
    *)
        REPLY=""
        return
        ;;
    esac
    match gui "$inc"
    if [ -n "$REPLY" ]; then
        REPLY="gui $REPLY"
        return
    fi
    match core "$inc"
    if [ -n "$REPLY" ]; then
        REPLY="core $REPLY"
    fi
}

# Why the include is forbidden, or "" when it is allowed.
verdict() { # $1 = the including file's place, $2 = the included place, $3 = system header?
    local from=$1 to=$2 system=$3
    local fk=${from%% *} ff=${from#* } tk=${to%% *} tf=${to#* }
    REPLY=""
    case "$fk" in
    core)
        if [ "$system" = 1 ]; then
            REPLY="the core includes no Qt header"
        elif [ -n "$to" ] && [ "$tk" != core ]; then
            REPLY="the core includes nothing of $tk"
        elif [ "$check_core" = 1 ] && [ "$tk" = core ] && [ "$tf" != "$ff" ] &&
            [ "${core_rank[$tf]}" -le "${core_rank[$ff]}" ]; then
            REPLY="core/$ff may not include core/$tf"
        fi
        ;;
    cli)
        if [ "$system" = 1 ]; then
            REPLY="the runner includes no Qt header"
        elif [ -n "$to" ] && [ "$tk" != core ] && [ "$tk" != cli ]; then
            REPLY="the runner includes the core only, not $tk"
        fi
        ;;
    gui)
        if [ "$tk" = cli ] || [ "$tk" = plot ]; then
            REPLY="the desktop library includes nothing of $tk"
        elif [ "$tk" = gui ] && [ "$tf" != "$ff" ] && [ "${gui_rank[$tf]}" -le "${gui_rank[$ff]}" ]; then
            REPLY="gui/$ff may not include gui/$tf"
        fi
        ;;
    plot)
        if [ "$tk" = cli ]; then
            REPLY="the chart tool includes nothing of the runner"
        fi
        ;;
    esac
}

count=0
report() {
    echo "$1"
    count=$((count + 1))
}

while IFS= read -r file; do
    rel=${file#"$src"/}
    place "$rel"
    from=$REPLY
    [ -n "$from" ] || continue
    if [[ "$from" == *" ?" ]]; then
        report "$rel: the folder $(dirname "$rel") is missing from the layer tables"
        continue
    fi
    while IFS= read -r line; do
        [ -n "$line" ] || continue
        number=${line%%:*}
        text=${line#*:}
        if [[ "$text" =~ \#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
            inc=${BASH_REMATCH[1]}
            system=0
        elif [[ "$text" =~ \#[[:space:]]*include[[:space:]]*\<(Q[A-Za-z/]*)\> ]]; then
            inc=${BASH_REMATCH[1]}
            system=1
        else
            continue
        fi
        to=""
        if [ "$system" = 0 ]; then
            target "$rel" "$inc"
            to=$REPLY
        fi
        if [[ "$to" == *" ?" ]]; then
            report "$rel:$number: $inc: the folder is missing from the layer tables"
            continue
        fi
        verdict "$from" "$to" "$system"
        if [ -n "$REPLY" ]; then
            report "$rel:$number: $inc: $REPLY"
        fi
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include' "$file" || true)
done < <(find "$src" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' -o -name '*.inl' \) | LC_ALL=C sort)

if [ "$count" -gt 0 ]; then
    echo "check-layers: $count forbidden include(s)"
    exit 1
fi
echo "check-layers: every include keeps to the layers"
