#!/usr/bin/env bash
# The bash completion of zorvanectl offers what the program takes: its commands as --help lists them,
# each command's options and option values as its own --help shows them, and files where a command
# takes one.   zorvanectl_completion_test.sh ZORVANECTL COMPLETION_SCRIPT
set -uo pipefail
zorvanectl=$1
source "$2"
failures=0

# Words one to a line, sorted, joined by blanks.
sorted() { tr -s ' \n' '\n\n' | grep -v '^$' | sort | paste -sd' '; }

# What the completion offers for a command line whose last word is being typed.
offered() {
    COMP_WORDS=(zorvanectl "$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _zorvanectl
    printf '%s\n' "${COMPREPLY[@]}" | sorted
}

expect() {  # expect WANTED -- WORDS...
    local wanted=$1
    shift 2
    local got
    got=$(offered "$@")
    if [[ $got != "$wanted" ]]; then
        echo "FAIL: zorvanectl $* <Tab>"
        echo "  offered: $got"
        echo "  wanted:  $wanted"
        ((failures++))
    fi
}


globals=$("$zorvanectl" --help | sed -n '/^Options:/,/^$/p' | grep -o -- '--[a-z-]*' | sort -u | sorted)
[[ -n $globals ]] || { echo "FAIL: no options in zorvanectl --help"; exit 1; }
commands=$("$zorvanectl" --help | sed -n '/^Commands:/,/^$/p' | awk 'NR > 1 && NF {print $1}' | sorted)
[[ -n $commands ]] || { echo "FAIL: no commands in zorvanectl --help"; exit 1; }
expect "$(echo "$commands" $globals | sorted)" -- ""

for command in $commands; do
    usage=$("$zorvanectl" "$command" --help | sed -n '1,/^$/p')
    options=$(grep -o -- '--[a-z-]*' <<<"$usage" | grep -v -x -F -e "${globals// /$'\n'}" | sort -u | sorted)
    expect "$(echo $options $globals | sorted)" -- "$command" --
    # Each option's values as "--name a|b|c".
    while read -r option values; do
        expect "$(tr '|' ' ' <<<"$values" | sorted)" -- "$command" "$option" ""
        expect "$(tr '|' ' ' <<<"$values" | sorted)" -- "$command" "$option" = ""
    done < <(grep -o -- '--[a-z-]* [a-z0-9-]*|[a-z0-9|-]*' <<<"$usage" | sort -u)
done

# A value already given is no command: the next word is again an option.
expect "$(echo --reverse --rotation --touch-mode $globals | sorted)" -- --simulated settings --rotation 90 --

actions=$("$zorvanectl" calibration --help | sed -n '1,/^$/p' | grep -o 'calibration \[*[a-z-]*' | awk '{print $2}' | tr -d '[' | sorted)
expect "$(echo $actions $globals | sorted)" -- calibration ""
expect "$(echo nine-point two-point $globals | sorted)" -- calibration kind ""

# Files: the kind a command takes, and folders to walk into.
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
mkdir "$folder/backup"
touch "$folder/a.cdat" "$folder/b.bin" "$folder/c.txt"
expect "$folder/a.cdat $folder/backup" -- calibration import "$folder/"
expect "$folder/b.bin $folder/backup" -- firmware "$folder/"
expect "$folder/a.cdat $folder/b.bin $folder/backup $folder/c.txt" -- calibration export "$folder/"

if ((failures)); then
    echo "$failures completion checks failed"
    exit 1
fi
echo "completion offers what zorvanectl takes"
