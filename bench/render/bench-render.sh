#!/bin/sh
# The renderer's benchmark: each level scene is recorded under a short script, then played back
# windowed with --timedemo at 1280x720 under a virtual display, printing frames per second, draw
# calls and triangles per frame, and the game's peak memory. Debian's openarena, when installed,
# plays its own test demo under the same display as a frame-rate peer.
#   bench/render/bench-render.sh [path/to/wattle]
set -eu
BIN=${1:-build/release/wattle}
XVFB="xvfb-run -a -s -screen\ 0\ 1280x720x24"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

for entry in "Level1 1" "Level2 3" "Level3 2" "Level4 4"; do
    set -- $entry
    # Look around slowly for ten seconds of game time, so every side of the level is drawn.
    printf 'set LoadedLevel %s\nscene %s\naxis "Look Horizontal" 0.3\nframes 600\n' "$2" "$1" \
        >"$tmp/$1.txt"
    "$BIN" --headless --scene Title --prefs "$tmp/prefs.json" --record "$tmp/$1.demo" \
        --exec "$tmp/$1.txt" >/dev/null 2>&1
    echo "== $1"
    /usr/bin/time -f "peak memory %M KB" xvfb-run -a -s "-screen 0 1280x720x24" \
        "$BIN" --timedemo "$tmp/$1.demo" --width 1280 --height 720 --prefs "$tmp/prefs.json" \
        2>&1 | grep -E "fps|draw calls|peak memory"
done

if [ -x /usr/games/openarena ]; then
    echo "== openarena demo088-test1 (opengl1, 1280x720)"
    mkdir -p "$tmp/home"
    HOME="$tmp/home" xvfb-run -a -s "-screen 0 1280x720x24" /usr/games/openarena \
        +set s_initsound 0 +set r_mode -1 +set r_customwidth 1280 +set r_customheight 720 \
        +set r_fullscreen 0 +set r_swapInterval 0 +set com_hunkmegs 256 +set cl_renderer opengl1 \
        +set nextdemo quit +set timedemo 1 +demo demo088-test1 2>&1 | grep -E "frames.*seconds.*fps" || true
fi
