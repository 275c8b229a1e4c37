#!/usr/bin/env bash
# Shots of every screen and popup at 1080x2340, 720x1280 and 1536x2048 in the four languages, played
# through the layout tours (tests/layout/*.script) with the Release build, and one contact sheet per size.
#   ./scripts/gallery.sh [OUT]        (default build/gallery)
# OUT/<size>/<language>/<tour>/<screen>.png, and OUT/contact-<size>.png.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-build/gallery}")
./scripts/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVOK_TESTS=OFF -DTAVOK_BENCH=OFF >/dev/null
cmake --build build/release --target tavok contactsheet assetpack
rm -rf "$out"
mkdir -p "$out"
sizes=(1080x2340 720x1280 1536x2048)
langs=(0 1 21 9)
jobs=()
for tour in tests/layout/*.script; do
    for size in "${sizes[@]}"; do
        for lang in "${langs[@]}"; do jobs+=("$tour $size $lang"); done
    done
done
printf '%s\n' "${jobs[@]}" | xargs -P "$(nproc)" -L 1 sh -c \
    'cmake -DTAVOK=build/release/tavok -DASSETS=build/release/assets -DTOUR="$0" -DSIZES="$1" -DLANGS="$2" \
           -DOUT='"$out"' -P tests/layout/RunTour.cmake'
names=([0]=en [1]=zh-CN [21]=zh-TW [9]=ja)
for size in "${sizes[@]}"; do
    list="$out/contact-$size.txt"
    : >"$list"
    for tour in tests/layout/*.script; do
        t=$(basename "$tour" .script)
        for shot in $(ls "$out/$size/0/$t/"*.png 2>/dev/null); do
            s=$(basename "$shot" .png)
            for lang in "${langs[@]}"; do
                f="$out/$size/$lang/$t/$s.png"
                [ -f "$f" ] && printf '%s\t%s\n' "$t/$s ${names[$lang]}" "$f" >>"$list"
            done
        done
    done
    build/release/contactsheet --out "$out/contact-$size.png" --columns 16 --cell 160 \
        --title "Tavok screens at $size: every tour, each screen in en, zh-CN, zh-TW, ja" "$list"
done
echo "gallery: $out"
