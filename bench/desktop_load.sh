#!/bin/sh
# The desktop program's own load at 100 % speed, as a user sees it in a process monitor: zelkor
# runs on the offscreen platform with SDL's dummy audio device for a fixed time, first at the
# READY prompt with sound on, then with a machine-code program that changes the whole screen every
# frame, then with one that changes a single character.
# Its processor time (run time of all threads) and its wake-ups (voluntary and involuntary
# context switches of all threads) are read from /proc just before it is stopped.
#
#   bench/desktop_load.sh [ZELKOR] [SECONDS]     defaults: build/bin/zelkor, 10
#
# Goals: at the prompt at most 0.7 % of one core and 100 wake-ups a second; with the screen
# changing at most 3 % of one core. Right after the prompt, the floor: a program that only wakes
# as often (its main thread as often as the desktop's, a second thread as often as the audio
# device's), and what the program takes beyond it.
set -eu

zelkor=${1:-build/bin/zelkor}
seconds=${2:-10}
settle=3  # start-up (window, ROM boot, typing the program) is left out of the figures

if [ ! -x "$zelkor" ]; then
    echo "desktop load: $zelkor not built, skipped"
    exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

# A /CMD program at 5200h that keeps the screen moving: it adds one to every byte of video RAM,
# over and over; a pass takes a little longer than a frame.
#   5200 21 00 3C  ld hl,3C00h       5206 34  inc (hl)     5209 78  ld a,b     520D 18 F1  jr 5200h
#   5203 01 00 04  ld bc,0400h       5207 23  inc hl       520A B1  or c
#                                    5208 0B  dec bc       520B 20 F9  jr nz,5206h
# (a load block: 01, length + 2, address; then the entry block: 02 02, address)
printf '\001\021\000\122\041\000\074\001\000\004\064\043\013\170\261\040\371\030\361\002\002\000\122' \
    > "$work/moving.cmd"

# One that changes a single character about once a frame, as a program printing now and then
# does: it adds one to the first byte of video RAM, then waits 1365 turns of 26 T-states.
#   5200 21 00 3C  ld hl,3C00h       5207 0B  dec bc       520A 20 FB  jr nz,5207h
#   5203 34        inc (hl)          5208 78  ld a,b       520C 18 F5  jr 5203h
#   5204 01 55 05  ld bc,0555h       5209 B1  or c
printf '\001\020\000\122\041\000\074\064\001\125\005\013\170\261\040\373\030\365\002\002\000\122' \
    > "$work/one_cell.cmd"

# Settings of a program started before: a first start would ask for the keyboard mapping.
printf '[General]\nKeyMapping=0\n' > "$work/zelkor.conf"

# The run time of all threads in nanoseconds (the first field of each thread's schedstat): finer
# than the clock ticks of /proc/PID/stat, whose 10 ms steps are 0.1 % of 10 s.
cpu_ns() {
    cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%.0f\n", s }'
}

# Wake-ups so far: of all threads, or with a second argument of the main thread alone.
wakeups() {
    status=/proc/"$1"/task/*/status
    [ -z "${2:-}" ] || status=/proc/"$1"/task/"$1"/status
    cat $status 2>/dev/null |
        awk '$1 == "voluntary_ctxt_switches:" || $1 == "nonvoluntary_ctxt_switches:" { s += $2 }
             END { print s + 0 }'
}

measure() {
    label=$1
    shift
    QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy \
        "$zelkor" --settings "$work/zelkor.conf" "$@" >/dev/null 2>&1 &
    pid=$!
    sleep "$settle"
    cpu0=$(cpu_ns "$pid")
    wake0=$(wakeups "$pid")
    main0=$(wakeups "$pid" main)
    sleep "$seconds"
    cpu1=$(cpu_ns "$pid")
    wake1=$(wakeups "$pid")
    main1=$(wakeups "$pid" main)
    # Stopped hard: nothing of it is kept, the settings live in the temporary folder.
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    percent=$(awk -v cpu=$((cpu1 - cpu0)) -v s="$seconds" 'BEGIN { printf "%.2f", 100 * cpu / 1e9 / s }')
    awk -v label="$label" -v percent="$percent" -v wake=$((wake1 - wake0)) -v s="$seconds" \
        'BEGIN { printf "  %-40s %5.2f %% of one core  %6.0f wake-ups/s\n", label, percent, wake / s }'
}

echo "Desktop at 100 % speed, offscreen, ${seconds} s each:"
measure "READY prompt, sound on"
# What the same wake-ups cost with no work at all, on this host now (wakeup_floor is built beside
# the program), taken right after: the part of the prompt's figure that no work in the program can
# remove, and what the program adds to it. The host's load swings within minutes.
floor="$(dirname "$zelkor")/wakeup_floor"
if [ -x "$floor" ]; then
    main_rate=$(awk -v n=$((main1 - main0)) -v s="$seconds" 'BEGIN { printf "%.1f", n / s }')
    floor_line=$("$floor" "$seconds" "$main_rate")
    echo "$floor_line"
    echo "$floor_line" | awk -v prompt="$percent" '{ for (i = 2; i <= NF; ++i) if ($i == "%") f = $(i - 1) }
        END { printf "  %-40s %5.2f %% of one core\n", "at the prompt, beyond the floor", prompt - f }'
fi
measure "screen changing every frame" "$work/moving.cmd"
measure "one character changing every frame" "$work/one_cell.cmd"
