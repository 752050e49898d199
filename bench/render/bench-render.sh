#!/bin/bash
# The renderer's benchmark, windowed at 1280x720 under a virtual display.
#
# Each place is recorded once under a short script (headless), then played back with --timedemo:
# the four level scenes looking slowly around for ten seconds, and the biggest layout (twelve, in
# Level4) with every turkey called to chase, at quality 2 and at quality 0. Debian's openarena,
# when installed (scripts/install-deps --bench), plays its own test demo under the same display as
# the frame-rate peer. The runs are interleaved in ROUNDS rounds (3 by default): each round plays
# every place, then the peer, so a busy machine slows both alike. Each place and the peer get a
# "== NAME" section of median figures (scripts/readme-performance puts them in the README's table
# with each place's ratio to the peer); the rounds' single runs go to stderr.
#
# Then the per-pass table of the chase at quality 2: GPU time of each pass from timer queries
# where the context has them (WATTLE_PASS_TIMES), and what leaving each pass out saves
# (WATTLE_SKIP_PASSES) in CPU time a frame (llvmpipe shades on the CPU) and in frame rate.
#
#   bench/render/bench-render.sh [path/to/wattle]
#   ROUNDS=5 (rounds), PASSES=0 (no per-pass table), PEER=0 (no openarena),
#   BASE=path/to/other/wattle (played too in every round, and given its own per-pass table: a
#   before-and-after comparison on the same display in the same rounds)
set -eu
BIN=${1:-build/release/wattle}
ROUNDS=${ROUNDS:-3}
PASSES=${PASSES:-1}
PEER=${PEER:-1}
BASE=${BASE:-}
SIZE="-screen 0 1280x720x24"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# name, quality, layout, scene, whether every turkey is called
places=("Level1 2 1 Level1 0" "Level2 2 3 Level2 0" "Level3 2 2 Level3 0" "Level4 2 4 Level4 0"
        "Chase-q2 2 12 Level4 1" "Chase-q0 0 12 Level4 1")
for entry in "${places[@]}"; do
    set -- $entry
    {
        printf 'set LoadedLevel %s\nset GraphicsQuality %s\nscene %s\nframes 30\n' "$3" "$2" "$4"
        [ "$5" = 1 ] && printf 'send Enemy OnCalled\n'
        # Look around slowly for ten seconds of game time, so every side of the level is drawn.
        printf 'axis "Look Horizontal" 0.3\nframes 600\n'
    } >"$tmp/$1.txt"
    "$BIN" --headless --scene Title --prefs "$tmp/$1.json" --record "$tmp/$1.demo" \
        --exec "$tmp/$1.txt" >/dev/null 2>&1
done

# One timed playback: "fps cpu-ms-a-frame peak-KB" on stdout. PLAYER is the program.
PLAYER=$BIN
play() {
    local name=$1
    shift
    env "$@" /usr/bin/time -f "@time %U %S %M" xvfb-run -a -s "$SIZE" "$PLAYER" \
        --timedemo "$tmp/$name.demo" --width 1280 --height 720 --prefs "$tmp/$name.json" 2>&1 |
        awk '/ fps, /{frames=$1; fps=$5; n=split($0, w, " "); for (i = 1; i < n; i++)
                 if (w[i] == "longest") longest=w[i+1]}
             /draw calls/{calls=$1; tris=$4}
             /^@time/{cpu=$2+$3; peak=$4}
             /^pass /{print > "/dev/stderr"}
             END{printf "%s %.2f %s %s %s %s\n", fps, frames ? cpu*1000/frames : 0, peak,
                 calls ? calls : 0, tris ? tris : 0, longest ? longest : 0}'
}
peer() {
    mkdir -p "$tmp/home"
    HOME="$tmp/home" xvfb-run -a -s "$SIZE" /usr/games/openarena \
        +set s_initsound 0 +set r_mode -1 +set r_customwidth 1280 +set r_customheight 720 \
        +set r_fullscreen 0 +set r_swapInterval 0 +set com_hunkmegs 256 +set cl_renderer opengl1 \
        +set nextdemo quit +set timedemo 1 +demo demo088-test1 2>&1 |
        awk '/frames.*seconds.*fps/{print $5}'
}
median() { tr ' ' '\n' | grep . | sort -g | awk '{v[NR]=$1} END{print NR ? v[int((NR+1)/2)] : 0}'; }

echo "load before: $(uptime)" >&2
declare -A fps cpu peak calls longest
peers=""
for r in $(seq "$ROUNDS"); do
    for entry in "${places[@]}"; do
        set -- $entry
        for key in "$1" ${BASE:+"base$1"}; do
            PLAYER=$BIN
            [ "$key" = "$1" ] || PLAYER=$BASE
            read -r f c p d t l < <(play "$1")
            echo "round $r $key: $f fps, $c ms CPU a frame, peak $p KB" >&2
            fps[$key]="${fps[$key]:-} $f"
            cpu[$key]="${cpu[$key]:-} $c"
            peak[$key]="${peak[$key]:-} $p"
            calls[$key]="$d $t"
            longest[$key]="${longest[$key]:-} $l"
        done
    done
    if [ "$PEER" = 1 ] && [ -x /usr/games/openarena ]; then
        p=$(peer)
        echo "round $r openarena demo088-test1 (opengl1): $p fps" >&2
        peers="$peers $p"
    fi
done
echo "load after: $(uptime)" >&2

# One "== NAME" section a place (its median figures first), then the peer's: the form
# scripts/readme-performance reads.
peerMedian=$(echo "$peers" | median)
section() {
    local key=$1 label=$2 f c p l
    f=$(echo "${fps[$key]:-}" | median)
    c=$(echo "${cpu[$key]:-}" | median)
    p=$(echo "${peak[$key]:-0}" | tr ' ' '\n' | grep . | sort -g | tail -1)
    l=$(echo "${longest[$key]:-0}" | tr ' ' '\n' | grep . | sort -g | tail -1)
    read -r d t <<<"${calls[$key]:-0 0}"
    echo "== $label"
    echo "$f fps (median of$(echo "${fps[$key]:-}" | tr -s ' ') over $ROUNDS rounds), longest $l ms"
    echo "$c ms CPU a frame (median)"
    echo "$d draw calls, $t triangles per frame"
    echo "peak memory $p KB"
}
for entry in "${places[@]}"; do
    set -- $entry
    section "$1" "$1 (quality $2)"
    [ -z "$BASE" ] || section "base$1" "$1 (quality $2), base program"
done
[ -z "$peers" ] || {
    echo "== openarena demo088-test1 (opengl1, 1280x720)"
    echo "$peerMedian fps (median of$(echo "$peers" | tr -s ' ') over $ROUNDS rounds)"
}

[ "$PASSES" = 1 ] || exit 0
names=("shadow map" "opaque" "terrain and grass" "sky" "see-through" "particles and lines"
       "in hand" "upscale" "interface")
passTable() {
    PLAYER=$1
    echo "== Per pass, Chase-q2, $2"
    echo "GPU time: timer queries, summed over llvmpipe's threads (an empty pass about 0.8 ms);"
    echo "saved: CPU time a frame with the pass left out, against one whole-frame run"
    play Chase-q2 WATTLE_PASS_TIMES=1 2>"$tmp/passes" >/dev/null
    read -r wholeFps wholeCpu _ _ _ _ < <(play Chase-q2)
    echo "| Pass | GPU ms | CPU ms a frame saved | frame rate without it (whole: $wholeFps) |"
    echo "| --- | --- | --- | --- |"
    for n in "${names[@]}"; do
        gpu=$(awk -v n="$n" '{l=$0; sub(/^pass +/, "", l); if (index(l, n) == 1) print $(NF-4)}' \
            "$tmp/passes")
        read -r f c _ _ _ _ < <(play Chase-q2 WATTLE_SKIP_PASSES="$n")
        saved=$(awk -v a="$wholeCpu" -v b="$c" 'BEGIN{printf "%.2f", a - b}')
        echo "| $n | ${gpu:--} | $saved | $f |"
    done
}
passTable "$BIN" "this program"
[ -z "$BASE" ] || passTable "$BASE" "base program"
