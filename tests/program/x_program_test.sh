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
#   cut-pack        Resource0000.pak cut to half its length: a message box
#                   shows on the display, its text (on stderr too) naming the
#                   pack, Return closes it and the program ends with exit
#                   code 1
#   missing-layout  the option window's layout left out of the packs: the
#                   main window's option button brings up message boxes, the
#                   last captioned with the layout's name; Return closes each,
#                   and the program then ends as the window manager asks
#   benchmark-run   the logos, the main window (no score yet), then twice: a
#                   click on START, the 3D battle covering the main window
#                   until the script's END (its debug line on stderr, about
#                   45 s on), and the main window again with the score, the
#                   rating and the explanation drawn (bright text in each
#                   area); then the window manager's close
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
if [ "$scenario" = missing-layout ]; then
    # The sample data without the option window's layout.
    cp -R "$data" "$run/sample-data"
    rm "$run/sample-data/Resource/MenuData/Option/option.layout"
    data=$run/sample-data
fi
"$resgen" "$data" "$run" >/dev/null
rm -rf "$run/sample-data"
cp "$program" "$run/corvantis-bench"
cd "$run"
if [ "$scenario" = cut-pack ]; then
    size=$(wc -c <Resource0000.pak)
    head -c $((size / 2)) Resource0000.pak >cut.pak
    mv cut.pak Resource0000.pak
fi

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
# shows. Each click is given a second to show its effect: on a loaded machine
# a frame can take longer than a quick retry, and a second click sent before
# the program drew the second logo would end that logo too.
clickThroughFirstLogo() {
    tries=0
    until xdotool mousemove 512 600 click 1 && shows 1 $secondLogo >/dev/null 2>&1; do
        tries=$((tries + 1))
        [ "$tries" -lt 40 ] || return 1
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
# The program's stderr is kept for the boxes' texts, and shown at the end.
errors=$run/stderr.log
# shellcheck disable=SC2016,SC2086
ASAN_OPTIONS=detect_leaks=0 $tracer sh -c 'echo $$ >"$0"; exec ./corvantis-bench' "$run/pid" 2>"$errors" &
waiter=$!
until [ -s "$run/pid" ] || ! kill -0 "$waiter" 2>/dev/null; do sleep 0.05; done
pid=$(cat "$run/pid")

# Each step kills the program when it fails, so that the test ends at once;
# and its children first: SDL shows a message box from a child process, which
# would outlive it.
step() {
    "$@" >/dev/null || {
        echo "failed: $*" >&2
        cat "$errors" >&2
        for child in $(ps -o pid= --ppid "$pid"); do kill -9 "$child" 2>/dev/null || true; done
        kill -9 "$pid" 2>/dev/null || true
        exit 1
    }
}

# A message box of that caption comes up on the display and Return closes it
# (the next box may have the same caption: the one answered is gone). xdotool's
# search cannot match the titles SDL gives its boxes (UTF8_STRING names), so
# x-window finds the box.
answerBox() {
    step "$xwindow" wait "$1" 30
    box=$("$xwindow" wait "$1" 1)
    shot "box-$(echo "$1" | tr -c 'A-Za-z0-9.\n' -)"
    step xdotool key --window "$box" Return
    step closed "$1" "$box"
}
closed() {
    tries=0
    while [ "$("$xwindow" wait "$1" 0 2>/dev/null)" = "$2" ]; do
        tries=$((tries + 1))
        [ "$tries" -lt 100 ] || return 1
        sleep 0.1
    done
}

# The text of a box (on stderr as well as on screen) names the file.
named() { step grep -q "$1" "$errors"; }

# Waits (at most the seconds) until the screen no longer shows the pixel.
left() {
    tries=0
    while "$xwindow" colour Corvantis 0 "$2" "$3" "$4" >/dev/null 2>&1; do
        tries=$((tries + 1))
        [ "$tries" -lt $(($1 * 10)) ] || return 1
        sleep 0.1
    done
}
# Waits (at most the seconds) until the program has written the debug line
# of that many ENDs.
ended() {
    tries=0
    until [ "$(grep -c '^benchmark end:' "$errors")" -ge "$1" ]; do
        tries=$((tries + 1))
        [ "$tries" -lt $(($2 * 10)) ] || return 1
        sleep 0.1
    done
}
# The bright (text) pixels of a screen area: width, height, x, y.
brightPixels() {
    import -window root -crop "$1x$2+$3+$4" +repage png:- |
        convert - -colorspace Gray -threshold 75% -format '%[fx:int(mean*w*h)]' info:
}
# With 1: the score, the rating and the explanation are drawn; with 0: only
# the explanation (no run has ended).
resultShown() {
    score=$(brightPixels 300 64 224 302) rating=$(brightPixels 250 64 544 302)
    explanation=$(brightPixels 576 60 224 380)
    echo "result: score $score, rating $rating, explanation $explanation bright pixels" >&2
    [ "$explanation" -gt 100 ] || return 1
    if [ "$1" = 1 ]; then
        [ "$score" -gt 100 ] && [ "$rating" -gt 100 ]
    else
        [ "$score" -eq 0 ] && [ "$rating" -eq 0 ]
    fi
}

expected=0
if [ "$scenario" = cut-pack ]; then
    # The program's window does not exist yet: the box is the one window.
    answerBox Corvantis
    named Resource0000.pak
    expected=1
else
    step "$xwindow" wait Corvantis 60
fi
case $scenario in
cut-pack) ;;
missing-layout)
    step shows 60 $firstLogo
    step clickThroughFirstLogo
    xdotool click 1
    step shows 10 $mainWindow
    click "$menus/BenchmarkMain/benchmark.layout" b@option
    # The map reader's box, the scene's and the window's, which names the
    # layout in its caption.
    answerBox ReadMapFile
    answerBox ReadMapFile
    answerBox 'Option\option.map'
    named 'Option\\option\.map'
    step "$xwindow" close Corvantis 5
    ;;
benchmark-run)
    step shows 60 $firstLogo
    step clickThroughFirstLogo
    xdotool click 1
    step shows 10 $mainWindow
    shot 3-main-window
    step resultShown 0
    for run in 1 2; do
        click "$menus/BenchmarkMain/benchmark.layout" b@start
        step left 60 $mainWindow
        shot "6-battle-$run"
        step ended "$run" 240
        step shows 60 $mainWindow
        shot "7-result-$run"
        step resultShown 1
    done
    step "$xwindow" close Corvantis 5
    ;;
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
cat "$errors" >&2
if [ "$code" -ne "$expected" ]; then
    echo "corvantis-bench ended with exit code $code, not $expected" >&2
    exit 1
fi
echo "corvantis-bench ended with exit code $code"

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
