#!/bin/sh
# Runs corvantis-bench on the X display of xvfb-run, in a run folder that
# resgen lays out afresh, drives it through one scenario and checks that it
# ends with exit code 0. Leaks are the unit tests' to find: on X, Mesa's
# driver is unloaded before LeakSanitizer looks, and what it left shows as
# leaks of an unknown module.
#   x_program_test.sh <scenario> <resgen> <sample-data> <program> <x-window>
# Scenarios:
#   close-on-logo   the window manager's close message while the first logo plays
#   walk-through    the way a user first meets the program: both logos ended by
#                   a click as early as they allow, the main window, the option
#                   window opened and closed with OK, then quit and yes in the
#                   confirmation; the program must end with every thread it
#                   started ended by itself before the process exits (strace
#                   sees each thread's own exit before the exit of the process)
#   startup-time    not a test: prints how long the program took to draw its
#                   first frame and its main window, run by run
# With X_SHOTS set to a folder, walk-through saves a screenshot of each window
# there (ImageMagick's import).
# Each screen is recognised by a pixel of its layout (x-window colour): the
# positions and colours below are those of sample-data/Resource/MenuData.
set -eu
scenario=$1 resgen=$2 data=$3 program=$4
# Used after the script has gone into the run folder.
xwindow=$(cd "$(dirname "$5")" && pwd)/$(basename "$5")
menus=$(cd "$data" && pwd)/Resource/MenuData

run=$(mktemp -d)
trap 'rm -rf "$run"' EXIT
"$resgen" "$data" "$run" >/dev/null
cp "$program" "$run/corvantis-bench"
cd "$run"

# The centre of a layout part in screen pixels: its element's size about the
# position of its first placement.
centre() {
    awk -v name="$2" '
        $1 == "animation" { inside = ($2 == name) }
        inside && $1 == "element" { w = $4; h = $5 }
        inside && $1 == "place" { print $3 + int(w / 2), $4 + int(h / 2); exit }' "$1"
}

# Waits (at most the seconds) until the screen shows the pixel; prints the
# seconds waited.
shows() { "$xwindow" colour Corvantis "$@"; }
# The screens: a pixel of each, fully faded in.
firstLogoHalf="240 330 080602 6"   # the gold band of KTL_Logo at frame 1 (a thirtieth of its alpha)
firstLogo="240 330 E8C040"         # the same from frame 31 on
secondLogo="500 471 2AA7A0"        # the teal rule under "Pelmor"
mainWindow="500 252 E8C040"        # the gold top edge of the result panel, not veiled
optionWindow="500 66 E8C040"       # the gold top edge of the option panel
confirmation="512 240 E8C040"      # the gold top edge of the confirmation panel

click() {
    # shellcheck disable=SC2046
    xdotool mousemove $(centre "$1" "$2") click 1
}

shot() {
    [ -z "${X_SHOTS:-}" ] || { mkdir -p "$X_SHOTS" && import -window root "$X_SHOTS/$1.png"; }
}

# The first logo ended as soon as it allows: clicks until the second logo
# shows.
clickThroughFirstLogo() {
    tries=0
    until xdotool mousemove 512 600 click 1 && shows 0.15 $secondLogo >/dev/null 2>&1; do
        tries=$((tries + 1))
        [ "$tries" -lt 100 ] || return 1
    done
}

since() { echo "$(date +%s.%N) - $1" | bc; }

if [ "$scenario" = startup-time ]; then
    # Exec to the first logo's first frame; to the main window's first frame
    # with the logos played out; and, with both logos clicked away as early
    # as they allow, from the click on the second logo to the main window.
    for i in 1 2 3 4 5; do
        start=$(date +%s.%N)
        ./corvantis-bench >/dev/null 2>&1 &
        pid=$!
        shows 30 $firstLogoHalf >/dev/null
        first=$(since "$start")
        shows 30 $mainWindow >/dev/null
        main=$(since "$start")
        "$xwindow" close Corvantis 5
        wait "$pid" || true
        ./corvantis-bench >/dev/null 2>&1 &
        pid=$!
        shows 30 $firstLogo >/dev/null
        clickThroughFirstLogo
        clicked=$(date +%s.%N)
        xdotool click 1
        shows 30 $mainWindow >/dev/null
        opened=$(since "$clicked")
        "$xwindow" close Corvantis 5
        wait "$pid" || true
        echo "run $i: first frame after $first s, main window after $main s; main window $opened s after the click on the second logo"
    done
    exit 0
fi

# The program is started through a shell that writes its process id and
# becomes the program, so that the program itself can be killed when it is
# traced.
threads=""
tracer=""
if [ "$scenario" = walk-through ]; then
    threads=$run/threads.log
    tracer="strace -f -qq --seccomp-bpf -e trace=clone,clone3,exit,exit_group -o $threads"
fi
# shellcheck disable=SC2016,SC2086
ASAN_OPTIONS=detect_leaks=0 $tracer sh -c 'echo $$ >"$0"; exec ./corvantis-bench' "$run/pid" &
waiter=$!
until [ -s "$run/pid" ] || ! kill -0 "$waiter" 2>/dev/null; do sleep 0.05; done
pid=$(cat "$run/pid")

# Each step kills the program when it fails, so that the test ends at once.
step() {
    "$@" >/dev/null || { echo "failed: $*" >&2; kill -9 "$pid" 2>/dev/null || true; exit 1; }
}

step "$xwindow" wait Corvantis 60
case $scenario in
close-on-logo)
    sleep 0.5
    step "$xwindow" close Corvantis 5
    ;;
walk-through)
    step shows 60 $firstLogo
    shot 1-logo-ktl
    # A release within the first logo's first 60 frames is ignored; the
    # second logo then begins at its frame 60.
    step clickThroughFirstLogo
    shot 2-logo-pelmor
    xdotool click 1
    step shows 10 $mainWindow
    shot 3-main-window
    click "$menus/BenchmarkMain/benchmark.layout" b@option
    step shows 10 $optionWindow
    shot 4-option-window
    click "$menus/Option/option.layout" b@ok
    step shows 10 $mainWindow
    click "$menus/BenchmarkMain/benchmark.layout" b@quit
    step shows 10 $confirmation
    shot 5-confirmation
    click "$menus/Confirmation/confirmation.layout" b@02
    ;;
*)
    step false "unknown scenario $scenario"
    ;;
esac

# A program that does not end within two minutes is killed, and fails.
waited=0
while kill -0 "$pid" 2>/dev/null; do
    sleep 0.2
    waited=$((waited + 1))
    [ "$waited" -lt 600 ] || { echo "corvantis-bench did not end" >&2; kill -9 "$pid"; }
done
# The tracer ends once it has written the program's end.
while kill -0 "$waiter" 2>/dev/null; do
    sleep 0.1
done
code=0
wait "$waiter" || code=$?
if [ "$code" -ne 0 ]; then
    echo "corvantis-bench ended with exit code $code" >&2
    exit 1
fi
echo "corvantis-bench ended with exit code 0"

if [ -n "$threads" ]; then
    # Every thread or child started must have ended itself (exit or
    # exit_group of its own); one still running when the process exits is
    # ended by the process's exit_group and leaves no line.
    left=$(awk '
        /clone/ && / = [0-9]+$/ { started[$NF] = 1 }
        /exit(_group)?\(/ { ended[$1] = 1 }
        END { for (t in started) if (!(t in ended)) printf " %s", t }' "$threads")
    if [ -n "$left" ]; then
        echo "threads still running at the exit:$left" >&2
        exit 1
    fi
    echo "every thread ended before the exit ($(grep -c ' exit(' "$threads") threads)"
fi
