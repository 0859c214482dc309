#!/usr/bin/env bash
# Regenerates the program's own picture files in resources/pictures/.
# Everything is drawn here with ImageMagick (convert) and the WenQuanYi Micro Hei
# font; no outside picture files are used.
#
# Usage: resources/make-pictures.sh
set -euo pipefail

HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
OUT="$HERE/pictures"
FONT=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc
TITLE="棠溪舟家庭记账软件"

if ! command -v convert >/dev/null 2>&1; then
    echo "make-pictures.sh: ImageMagick 'convert' is needed" >&2
    exit 1
fi
if [ ! -f "$FONT" ]; then
    echo "make-pictures.sh: font $FONT is missing (package fonts-wqy-microhei)" >&2
    exit 1
fi

mkdir -p "$OUT"
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT

# Palette of the program.
BLUE='#0088ff'        # expenses
RED='#ff0000'         # incomes
DEEP='#155f9e'        # deep blue
TEAL='#1e9fb0'        # teal
PALE='#e3f3f7'        # light end of the banner
INK='#1d4468'         # dark caption text
GOLD='#ffc83a'
GOLD_DARK='#c98a10'

# Common ImageMagick output options.
PNGOPT=(-strip -depth 8 -define "png:exclude-chunks=date,time")
GIFOPT=(-strip)

# ---------------------------------------------------------------------------
# helpers

# rgrad W H RADIUS TOP BOTTOM OUT : rounded rectangle filled with a vertical gradient
rgrad() {
    local w=$1 h=$2 r=$3 top=$4 bot=$5 out=$6
    convert -size "${w}x${h}" gradient:"$top"-"$bot" \
        \( -size "${w}x${h}" xc:none -fill white \
           -draw "roundrectangle 0,0,$((w - 1)),$((h - 1)),$r,$r" \) \
        -alpha set -compose DstIn -composite "$out"
}

# shrink IN SIZE OUT : scale a large drawing down to its final size
shrink() {
    convert "$1" -filter Lanczos -resize "$2" "$3"
}

# png IN OUT : finish a PNG file
png() {
    convert "$1" "${PNGOPT[@]}" "$OUT/$2"
}

# png8 IN OUT : finish a larger PNG file with a 256-colour palette (keeps it small)
png8() {
    convert "$1" -dither FloydSteinberg -colors 256 "${PNGOPT[@]}" "PNG8:$OUT/$2"
}

# gif IN OUT COLOURS : finish a GIF89a file on a white background
gif() {
    convert "$1" -background white -alpha remove -alpha off \
        -dither None -colors "$3" "${GIFOPT[@]}" "GIF:$OUT/$2"
}

# ---------------------------------------------------------------------------
# big drawings (256x256, transparent), scaled down where they are used

# An account book with a gold coin, on a rounded blue/teal tile.
big_logo() {
    local out=$1
    rgrad 256 256 52 "$TEAL" "$DEEP" "$TMP/tile.png"
    convert "$TMP/tile.png" \
        -fill '#0e4a7c' -draw "roundrectangle 58,46 188,214 14,14" \
        -fill '#ffffff' -draw "roundrectangle 50,36 180,204 14,14" \
        -fill '#cfe6f1' -draw "roundrectangle 50,36 76,204 12,12" \
        -fill '#cfe6f1' -draw "rectangle 66,36 76,204" \
        -stroke '#8fbfd6' -strokewidth 8 -fill none \
        -draw "line 94,78 160,78" -draw "line 94,106 160,106" \
        -draw "line 94,134 132,134" \
        -stroke none -fill "$RED" -draw "polygon 142,36 162,36 162,76 152,66 142,76" \
        -fill '#00000040' -draw "circle 180,186 180,130" \
        -fill "$GOLD_DARK" -draw "circle 176,180 176,124" \
        -fill "$GOLD" -draw "circle 176,180 176,132" \
        -fill '#ffe18a' -draw "circle 176,180 176,140" \
        -font "$FONT" -pointsize 74 -fill "$GOLD_DARK" -stroke "$GOLD_DARK" -strokewidth 3 \
        -gravity NorthWest -annotate +150+136 '¥' \
        "$out"
}

# The nav-button symbols, 160x160, transparent.
sym_add() {
    convert -size 160x160 xc:none \
        -fill '#0b4f86' -draw "roundrectangle 28,18 122,146 10,10" \
        -fill '#ffffff' -stroke "$DEEP" -strokewidth 6 -draw "roundrectangle 22,12 114,138 10,10" \
        -stroke none -fill "$TEAL" -draw "roundrectangle 22,12 42,138 8,8" \
        -stroke '#8fbfd6' -strokewidth 7 -draw "line 56,44 98,44" -draw "line 56,68 98,68" \
        -draw "line 56,92 80,92" \
        -stroke none -fill '#00000030' \
        -draw "translate 112,104 rotate 45 roundrectangle -14,-62 14,50 4,4" \
        -fill '#f29a1f' -draw "translate 108,100 rotate 45 rectangle -13,-58 13,30" \
        -fill '#ffbf5a' -draw "translate 108,100 rotate 45 rectangle -13,-58 0,30" \
        -fill '#e85d75' -draw "translate 108,100 rotate 45 roundrectangle -13,-70 13,-50 5,5" \
        -fill '#f6d9a8' -draw "translate 108,100 rotate 45 polygon -13,30 13,30 0,56" \
        -fill '#333333' -draw "translate 108,100 rotate 45 polygon -5,47 5,47 0,56" \
        "$1"
}

sym_stats() {
    convert -size 160x160 xc:none \
        -fill '#ffffff' -stroke '#9cc3d6' -strokewidth 4 -draw "roundrectangle 8,8 152,152 14,14" \
        -stroke none \
        -fill "$BLUE" -draw "rectangle 30,86 54,134" \
        -fill "$RED" -draw "rectangle 64,56 88,134" \
        -fill "$TEAL" -draw "rectangle 98,30 122,134" \
        -fill '#ffffff60' -draw "rectangle 30,86 38,134" -draw "rectangle 64,56 72,134" \
        -draw "rectangle 98,30 106,134" \
        -stroke '#4a5d70' -strokewidth 7 -fill none -draw "polyline 20,24 20,140 142,140" \
        "$1"
}

sym_mobile() {
    convert -size 160x160 xc:none \
        -fill '#00000030' -draw "roundrectangle 46,12 122,156 16,16" \
        -fill '#2f4a63' -draw "roundrectangle 40,6 116,150 16,16" \
        -fill '#dff3fa' -draw "rectangle 50,26 106,124" \
        -fill '#7f95a8' -draw "roundrectangle 66,13 90,17 2,2" \
        -fill '#ffffff' -draw "circle 78,137 78,130" \
        -fill "$BLUE" -draw "rectangle 56,96 68,118" \
        -fill "$RED" -draw "rectangle 72,82 84,118" \
        -fill "$TEAL" -draw "rectangle 88,68 100,118" \
        -font "$FONT" -pointsize 34 -fill "$DEEP" -stroke "$DEEP" -strokewidth 1 \
        -gravity NorthWest -annotate +56+26 '¥' \
        -stroke none -fill '#3fb36b' -draw "circle 122,44 122,26" \
        -stroke '#ffffff' -strokewidth 6 -draw "line 122,35 122,53" -draw "line 113,44 131,44" \
        "$1"
}

sym_exit() {
    convert -size 160x160 xc:none \
        -fill '#f7e3e3' -stroke '#d9a2a2' -strokewidth 4 -draw "circle 80,80 80,8" \
        -stroke '#d23c3c' -strokewidth 15 -fill none -draw "ellipse 80,86 40,40 -55,235" \
        -draw "stroke-linecap round line 80,30 80,82" \
        "$1"
}

# nav BASE CAPTION SYMBOL : normal and highlighted 143x59 buttons
nav() {
    local base=$1 caption=$2 sym=$3
    "$sym" "$TMP/sym.png"
    shrink "$TMP/sym.png" 40x40 "$TMP/sym40.png"
    # normal
    rgrad 143 59 7 '#a9cbdb' '#8fb7ca' "$TMP/frame.png"
    rgrad 141 57 6 '#fbfdfe' '#d6eaf2' "$TMP/face.png"
    convert "$TMP/frame.png" "$TMP/face.png" -geometry +1+1 -composite \
        -fill '#ffffff90' -draw "line 7,1 135,1" \
        "$TMP/sym40.png" -geometry +8+10 -composite \
        -font "$FONT" -pointsize 17 -fill "$INK" -gravity West -annotate +55+1 "$caption" \
        "$TMP/nav.png"
    png "$TMP/nav.png" "$base.png"
    # highlighted
    rgrad 143 59 7 '#e99a2e' '#d9801a' "$TMP/frame.png"
    rgrad 139 55 5 '#fffaf0' '#ffd98c' "$TMP/face.png"
    convert "$TMP/frame.png" "$TMP/face.png" -geometry +2+2 -composite \
        -fill '#ffffffb0' -draw "line 7,2 135,2" \
        "$TMP/sym40.png" -geometry +8+10 -composite \
        -font "$FONT" -pointsize 17 -fill '#6b2f00' -stroke '#6b2f00' -strokewidth 0.4 \
        -gravity West -annotate +55+1 "$caption" \
        "$TMP/nav.png"
    png "$TMP/nav.png" "$base-hot.png"
}

# Small icons, drawn at 64x64 and scaled to 16x16.
small() {
    shrink "$TMP/s64.png" 16x16 "$TMP/s16.png"
    png "$TMP/s16.png" "$1"
}

star_points() { # star_points CX CY R_OUT R_IN
    awk -v cx="$1" -v cy="$2" -v ro="$3" -v ri="$4" 'BEGIN {
        pi = atan2(0, -1); s = "";
        for (i = 0; i < 10; i++) {
            a = -pi / 2 + i * pi / 5; r = (i % 2) ? ri : ro;
            s = s sprintf("%.1f,%.1f ", cx + r * cos(a), cy + r * sin(a));
        }
        print s }'
}

# gear_draw CX CY R_BODY R_TEETH TOOTH_HALF_WIDTH COLOUR : -draw arguments for a gear
gear_draw() {
    local cx=$1 cy=$2 rb=$3 rt=$4 hw=$5 c=$6 a
    printf '%s\n' -fill "$c"
    for a in 0 45 90 135; do
        printf '%s\n' -draw "translate $cx,$cy rotate $a roundrectangle -$hw,-$rt $hw,$rt 3,3"
    done
    printf '%s\n' -draw "circle $cx,$cy $cx,$((cy - rb))"
}

person_draw() { # person_draw CX TOP SCALE COLOUR : head and shoulders
    awk -v cx="$1" -v t="$2" -v k="$3" -v c="$4" 'BEGIN {
        printf "-fill\n%s\n", c;
        printf "-draw\ncircle %.1f,%.1f %.1f,%.1f\n", cx, t + 14*k, cx, t;
        printf "-draw\nellipse %.1f,%.1f %.1f,%.1f 180,360\n", cx, t + 56*k, 26*k, 26*k;
        printf "-draw\nrectangle %.1f,%.1f %.1f,%.1f\n", cx - 26*k, t + 55*k, cx + 26*k, t + 62*k;
    }'
}

# ---------------------------------------------------------------------------
# B. window pictures

# program icon (also the tray icon)
big_logo "$TMP/logo.png"
shrink "$TMP/logo.png" 64x64 "$TMP/app.png"
png "$TMP/app.png" app-icon.png

# banner: a deep blue/teal gradient fading to a pale, even colour on the right
convert -size 72x260 gradient:'#17609f'-'#1a86b2' -rotate -90 "$TMP/g1.png"
convert -size 72x340 gradient:'#1a86b2'-"$PALE" -rotate -90 "$TMP/g2.png"
convert -size 600x72 gradient:'#ffffff38'-'#ffffff00' "$TMP/sheen.png"
convert "$TMP/g1.png" "$TMP/g2.png" +append \
    \( -size 600x72 xc:none -fill '#ffffff14' \
       -draw "circle 330,96 330,20" -draw "circle 420,-30 420,40" \
       -fill '#ffffff0e' -draw "circle 480,80 480,30" \) -composite \
    "$TMP/sheen.png" -composite \
    -fill '#5fb3c9' -draw "rectangle 0,70 599,71" \
    "$TMP/banner.png"
shrink "$TMP/logo.png" 52x52 "$TMP/logo52.png"
convert "$TMP/banner.png" "$TMP/logo52.png" -geometry +12+9 -composite \
    -font "$FONT" -pointsize 30 -gravity NorthWest \
    -fill '#0a3a6650' -annotate +77+19 "$TITLE" \
    -fill '#ffffff' -stroke '#ffffff' -strokewidth 0.5 -annotate +76+17 "$TITLE" \
    "$TMP/banner.png"
png8 "$TMP/banner.png" banner-left.png
convert -size 300x72 xc:"$PALE" "$TMP/sheen.png" -geometry +0+0 -composite \
    -fill '#5fb3c9' -draw "rectangle 0,70 299,71" "$TMP/bannerr.png"
png "$TMP/bannerr.png" banner-right.png

# navigation buttons
nav nav-add    "我要记账" sym_add
nav nav-stats  "统计报表" sym_stats
nav nav-mobile "手机记账" sym_mobile
nav nav-exit   "退出软件" sym_exit

# list icons, 16x16
convert -size 64x64 xc:none \
    -fill '#f4f4f4' -stroke '#8a8a8a' -strokewidth 4 \
    -draw "polygon 12,4 40,4 54,18 54,60 12,60" \
    -fill '#c8c8c8' -draw "polygon 40,4 40,18 54,18" \
    -stroke '#9a9a9a' -strokewidth 5 -draw "line 20,30 46,30" -draw "line 20,42 46,42" \
    -draw "line 20,52 38,52" "$TMP/s64.png"
small list-neutral.png

convert -size 64x64 xc:none \
    -fill '#e07b00' -draw "polygon $(star_points 32 34 31 13)" \
    -fill '#ffb52e' -draw "polygon $(star_points 32 34 25 10)" \
    "$TMP/s64.png"
small list-month.png

convert -size 64x64 xc:none -fill "$BLUE" -stroke '#0060b8' -strokewidth 3 \
    -draw "polygon 22,4 42,4 42,30 58,30 32,60 6,30 22,30" "$TMP/s64.png"
small list-expense.png

convert -size 64x64 xc:none -fill "$RED" -stroke '#b80000' -strokewidth 3 \
    -draw "polygon 22,60 42,60 42,34 58,34 32,4 6,34 22,34" "$TMP/s64.png"
small list-income.png

convert -size 64x64 xc:none -fill none -stroke '#1b6f86' -strokewidth 9 \
    -draw "polyline 54,14 54,6 10,6 34,32 10,58 54,58 54,50" "$TMP/s64.png"
small list-total.png

mapfile -t P < <(person_draw 32 4 1.0 '#3a78ad')
convert -size 64x64 xc:none "${P[@]}" "$TMP/s64.png"
small person.png

convert -size 64x64 xc:none \
    -fill '#0e4a7c' -draw "roundrectangle 8,4 56,60 6,6" \
    -fill '#ffffff' -draw "rectangle 14,48 54,56" \
    -fill "$TEAL" -draw "roundrectangle 8,4 52,50 6,6" \
    -fill '#0e4a7c' -draw "rectangle 8,4 16,50" \
    -fill "$GOLD" -draw "circle 34,27 34,15" "$TMP/s64.png"
small book.png

# small flat button icons, 16x16
convert -size 64x64 xc:none \
    -fill '#eef3f6' -stroke '#5d7385' -strokewidth 4 -draw "roundrectangle 4,4 60,60 8,8" \
    -stroke none -fill '#4a6478' \
    -draw "rectangle 13,13 23,23" -draw "rectangle 27,13 37,23" -draw "rectangle 41,13 51,23" \
    -draw "rectangle 13,27 23,37" -draw "rectangle 27,27 37,37" -draw "rectangle 41,27 51,37" \
    -draw "rectangle 13,41 23,51" -draw "rectangle 27,41 37,51" \
    -fill "$BLUE" -draw "rectangle 41,41 51,51" "$TMP/s64.png"
small keypad.png

convert -size 64x64 xc:none \
    -fill '#f0a030' -stroke '#b8660a' -strokewidth 4 \
    -draw "translate 32,32 rotate -45 polygon -14,-28 14,-28 14,22 0,36 -14,22" \
    -fill '#ffffff' -draw "translate 32,32 rotate -45 circle 0,-16 0,-10" \
    "$TMP/s64.png"
small tags.png

mapfile -t P1 < <(person_draw 42 6 0.85 '#7fa9c9')
mapfile -t P2 < <(person_draw 24 14 0.85 '#2f6c9f')
convert -size 64x64 xc:none "${P1[@]}" "${P2[@]}" "$TMP/s64.png"
small people.png

# filter panel picture: a calendar with a funnel in front, 48x48
convert -size 192x192 xc:none \
    -fill '#00000026' -draw "roundrectangle 14,26 156,166 14,14" \
    -fill '#ffffff' -stroke '#8fb2c4' -strokewidth 5 -draw "roundrectangle 8,20 150,160 14,14" \
    -stroke none -fill "$DEEP" -draw "roundrectangle 8,20 150,60 14,14" -draw "rectangle 8,44 150,60" \
    -fill '#c6d9e3' \
    -draw "rectangle 26,76 46,92" -draw "rectangle 58,76 78,92" -draw "rectangle 90,76 110,92" \
    -draw "rectangle 26,104 46,120" -draw "rectangle 58,104 78,120" \
    -draw "rectangle 26,132 46,148" \
    -fill "$RED" -draw "rectangle 122,76 142,92" \
    -fill '#e9f1f5' -stroke '#5d7385' -strokewidth 6 \
    -draw "roundrectangle 36,6 48,34 5,5" -draw "roundrectangle 110,6 122,34 5,5" \
    -stroke '#0c6f7f' -strokewidth 6 -fill "$TEAL" \
    -draw "polygon 80,100 186,100 146,144 146,184 120,170 120,144" \
    -stroke none -fill '#ffffff70' -draw "polygon 90,106 176,106 166,117 100,117" \
    "$TMP/f.png"
shrink "$TMP/f.png" 48x48 "$TMP/f48.png"
png "$TMP/f48.png" filter.png

# side_frame W H OUT : framed, softly shaded panel at double size
side_frame() {
    local w=$1 h=$2
    rgrad "$w" "$h" 16 '#7fb0c6' '#4f8fb0' "$TMP/sf_o.png"
    rgrad $((w - 12)) $((h - 12)) 11 '#f5fbfd' '#bfe0ea' "$TMP/sf_i.png"
    convert "$TMP/sf_o.png" "$TMP/sf_i.png" -geometry +6+6 -composite \
        -fill '#ffffff' -draw "roundrectangle 4,4 $((w - 5)),$((h - 5)) 13,13" \
        "$TMP/sf_i.png" -geometry +6+6 -composite \
        -fill '#ffffff2a' -draw "circle $((w * 3 / 4)),$((h / 5)) $((w * 3 / 4)),$((h / 5 - w / 3))" \
        "$3"
}

# side-books: a stack of books with a coin, 120x200
side_frame 240 400 "$TMP/side.png"
convert "$TMP/side.png" \
    -fill '#00000020' -draw "ellipse 124,352 96,12 0,360" \
    -fill '#1b5e94' -draw "roundrectangle 30,300 214,346 6,6" \
    -fill '#f3efe2' -draw "rectangle 44,306 214,340" \
    -fill '#1b5e94' -draw "rectangle 30,300 52,346" \
    -fill '#c8d8e6' -draw "rectangle 60,312 206,314" -draw "rectangle 60,324 206,326" \
    -fill "$TEAL" -draw "roundrectangle 42,256 206,300 6,6" \
    -fill '#f3efe2' -draw "rectangle 42,262 192,294" \
    -fill "$TEAL" -draw "rectangle 184,256 206,300" \
    -fill '#d6e6e8' -draw "rectangle 50,272 180,274" -draw "rectangle 50,284 180,286" \
    -fill '#d9822b' -draw "roundrectangle 24,212 196,256 6,6" \
    -fill '#f3efe2' -draw "rectangle 38,218 196,250" \
    -fill '#d9822b' -draw "rectangle 24,212 44,256" \
    -fill '#eadcc4' -draw "rectangle 52,228 188,230" -draw "rectangle 52,240 188,242" \
    -fill '#c9433f' -draw "roundrectangle 50,170 210,212 6,6" \
    -fill '#f3efe2' -draw "rectangle 50,176 196,206" \
    -fill '#c9433f' -draw "rectangle 190,170 210,212" \
    -fill '#eadcc4' -draw "rectangle 58,186 186,188" -draw "rectangle 58,196 186,198" \
    -fill '#0e4a7c' -draw "roundrectangle 70,40 170,170 8,8" \
    -fill "$DEEP" -draw "roundrectangle 70,40 164,164 8,8" \
    -fill '#0e4a7c' -draw "rectangle 70,40 84,164" \
    -fill '#ffffff' -draw "roundrectangle 98,62 152,92 4,4" \
    -fill '#8fbfd6' -draw "rectangle 104,72 146,74" -draw "rectangle 104,80 134,82" \
    -fill "$GOLD_DARK" -draw "circle 170,150 170,112" \
    -fill "$GOLD" -draw "circle 170,150 170,118" \
    -fill '#ffe18a' -draw "circle 170,150 170,124" \
    -font "$FONT" -pointsize 48 -fill "$GOLD_DARK" -stroke "$GOLD_DARK" -strokewidth 2 \
    -gravity NorthWest -annotate +154+120 '¥' \
    "$TMP/side2.png"
shrink "$TMP/side2.png" 120x200 "$TMP/side1.png"
png "$TMP/side1.png" side-books.png

# side-people: a family of three, 120x160
side_frame 240 320 "$TMP/side.png"
mapfile -t A < <(person_draw 82 70 2.3 '#2f6c9f')
mapfile -t B < <(person_draw 160 86 2.0 "$TEAL")
mapfile -t C < <(person_draw 122 158 1.4 '#e08a2a')
convert "$TMP/side.png" \
    -fill '#00000020' -draw "ellipse 120,282 96,10 0,360" \
    "${A[@]}" "${B[@]}" \
    -fill '#ffffff' -draw "circle 122,178 122,152" -draw "ellipse 122,237 42,42 180,360" \
    -draw "rectangle 80,236 164,250" \
    "${C[@]}" \
    -fill '#e84a5f' -draw "path 'M 120,36 C 112,24 96,30 104,44 L 120,58 L 136,44 C 144,30 128,24 120,36 Z'" \
    "$TMP/side2.png"
shrink "$TMP/side2.png" 120x160 "$TMP/side1.png"
png "$TMP/side1.png" side-people.png

# side-options: a gear with a shield, 100x160
side_frame 200 320 "$TMP/side.png"
mapfile -t G < <(gear_draw 96 128 62 78 15 '#5d7f99')
convert "$TMP/side.png" \
    -fill '#00000020' -draw "ellipse 100,286 74,10 0,360" \
    "${G[@]}" \
    -fill '#e9f1f5' -draw "circle 96,128 96,104" \
    -stroke '#0c5f6f' -strokewidth 5 -fill "$TEAL" \
    -draw "path 'M 124,150 L 172,166 L 172,206 C 172,240 148,262 124,274 C 100,262 76,240 76,206 L 76,166 Z'" \
    -stroke none -fill '#ffffff40' \
    -draw "path 'M 124,158 L 124,266 C 104,256 84,236 84,206 L 84,172 Z'" \
    -stroke '#ffffff' -strokewidth 10 -fill none \
    -draw "stroke-linecap round stroke-linejoin round polyline 102,208 118,224 148,190" \
    "$TMP/side2.png"
shrink "$TMP/side2.png" 100x160 "$TMP/side1.png"
png "$TMP/side1.png" side-options.png

# side-mobile: a phone sending entries down into the account book, 140x320
side_frame 280 640 "$TMP/side.png"
sym_mobile "$TMP/sym.png"
shrink "$TMP/sym.png" 190x190 "$TMP/sym190.png"
shrink "$TMP/logo.png" 150x150 "$TMP/logo150.png"
convert "$TMP/side.png" \
    "$TMP/sym190.png" -geometry +40+44 -composite \
    -stroke "$TEAL" -strokewidth 12 -fill none \
    -draw "stroke-linecap round stroke-linejoin round polyline 112,262 140,290 168,262" \
    -stroke '#7fc3cf' \
    -draw "stroke-linecap round stroke-linejoin round polyline 112,300 140,328 168,300" \
    -stroke none -fill '#00000020' -draw "ellipse 140,548 84,10 0,360" \
    "$TMP/logo150.png" -geometry +65+380 -composite \
    "$TMP/side2.png"
shrink "$TMP/side2.png" 140x320 "$TMP/side1.png"
png "$TMP/side1.png" side-mobile.png

# summary button, 140x30
rgrad 140 30 6 '#7fb2c9' '#5e9ab6' "$TMP/frame.png"
rgrad 138 28 5 '#f7fcfe' '#cbe5f0' "$TMP/face.png"
convert -size 80x80 xc:none \
    -fill "$BLUE" -draw "rectangle 8,44 24,72" \
    -fill "$RED" -draw "rectangle 32,24 48,72" \
    -fill "$TEAL" -draw "rectangle 56,8 72,72" "$TMP/bars.png"
shrink "$TMP/bars.png" 18x18 "$TMP/bars18.png"
convert "$TMP/frame.png" "$TMP/face.png" -geometry +1+1 -composite \
    "$TMP/bars18.png" -geometry +24+6 -composite \
    -font "$FONT" -pointsize 15 -fill "$INK" -gravity West -annotate +50+0 "统计概况" \
    "$TMP/sum.png"
png "$TMP/sum.png" summary.png

# ---------------------------------------------------------------------------
# A. report images (GIF89a, white background, small palettes)

# pic1: account book with a coin, 51x45
convert -size 204x180 xc:white \
    -fill '#0e4a7c' -draw "roundrectangle 44,14 146,172 10,10" \
    -fill '#ffffff' -stroke "$DEEP" -strokewidth 6 -draw "roundrectangle 36,6 138,164 10,10" \
    -stroke none -fill "$TEAL" -draw "roundrectangle 36,6 60,164 8,8" \
    -stroke '#8fbfd6' -strokewidth 8 -draw "line 76,44 122,44" -draw "line 76,72 122,72" \
    -draw "line 76,100 100,100" \
    -stroke none -fill "$RED" -draw "polygon 108,6 124,6 124,40 116,32 108,40" \
    -fill "$GOLD_DARK" -draw "circle 150,126 150,78" \
    -fill "$GOLD" -draw "circle 150,126 150,84" \
    -fill '#ffe18a' -draw "circle 150,126 150,92" \
    -font "$FONT" -pointsize 64 -fill "$GOLD_DARK" -stroke "$GOLD_DARK" -strokewidth 3 \
    -gravity NorthWest -annotate +128+88 '¥' \
    "$TMP/p.png"
shrink "$TMP/p.png" 51x45\! "$TMP/p1.png"
gif "$TMP/p1.png" pic1.gif 48

# pic2: round teal bullet, 14x14
convert -size 56x56 xc:white \
    -fill '#0c6f7f' -draw "circle 28,28 28,4" \
    -fill "$TEAL" -draw "circle 28,28 28,8" \
    -fill '#8fdbe4' -draw "ellipse 22,21 9,7 0,360" \
    "$TMP/p.png"
shrink "$TMP/p.png" 14x14 "$TMP/p2.png"
gif "$TMP/p2.png" pic2.gif 16

# pic3: expense marker (blue disc, arrow down), 16x16
convert -size 64x64 xc:white \
    -fill '#0060b8' -draw "circle 32,32 32,2" \
    -fill "$BLUE" -draw "circle 32,32 32,6" \
    -fill '#ffffff' -draw "polygon 26,14 38,14 38,32 48,32 32,50 16,32 26,32" \
    "$TMP/p.png"
shrink "$TMP/p.png" 16x16 "$TMP/p3.png"
gif "$TMP/p3.png" pic3.gif 16

# pic4: small calendar, 16x16
convert -size 64x64 xc:white \
    -fill '#ffffff' -stroke '#5d7385' -strokewidth 4 -draw "roundrectangle 4,8 60,60 5,5" \
    -stroke none -fill "$DEEP" -draw "rectangle 6,10 58,24" \
    -fill '#7f95a8' \
    -draw "rectangle 12,30 22,38" -draw "rectangle 27,30 37,38" -draw "rectangle 42,30 52,38" \
    -draw "rectangle 12,44 22,52" -draw "rectangle 27,44 37,52" \
    -fill "$RED" -draw "rectangle 42,44 52,52" \
    -fill '#5d7385' -draw "rectangle 15,2 21,14" -draw "rectangle 43,2 49,14" \
    "$TMP/p.png"
shrink "$TMP/p.png" 16x16 "$TMP/p4.png"
gif "$TMP/p4.png" pic4.gif 16

# pic5: income marker (red disc, arrow up), 16x16
convert -size 64x64 xc:white \
    -fill '#b80000' -draw "circle 32,32 32,2" \
    -fill "$RED" -draw "circle 32,32 32,6" \
    -fill '#ffffff' -draw "polygon 26,50 38,50 38,32 48,32 32,14 16,32 26,32" \
    "$TMP/p.png"
shrink "$TMP/p.png" 16x16 "$TMP/p5.png"
gif "$TMP/p5.png" pic5.gif 16

# pic6: magnifier, 16x16
convert -size 64x64 xc:white \
    -stroke '#4a5d70' -strokewidth 11 -draw "stroke-linecap round line 40,40 56,56" \
    -fill '#dff3fa' -stroke '#1b6f86' -strokewidth 7 -draw "circle 26,26 26,6" \
    "$TMP/p.png"
shrink "$TMP/p.png" 16x16 "$TMP/p6.png"
gif "$TMP/p6.png" pic6.gif 16

# pic7 / pic8: blue bar, 300x12 (light top edge, deep bottom edge)
convert -size 300x5 gradient:'#9ad3ff'-"$BLUE" \
        -size 300x7 gradient:"$BLUE"-'#0058b0' -append "$TMP/p7.png"
gif "$TMP/p7.png" pic7.gif 16
cp "$OUT/pic7.gif" "$OUT/pic8.gif"

# pic9: rounded end cap of the bar, 11x12
convert -size 44x20 gradient:'#9ad3ff'-"$BLUE" \
        -size 44x28 gradient:"$BLUE"-'#0058b0' -append \
    \( -size 44x48 xc:none -fill white \
       -draw "rectangle 0,0 20,47" -draw "roundrectangle 0,0 43,47 22,22" \) \
    -alpha set -compose DstIn -composite "$TMP/p.png"
shrink "$TMP/p.png" 11x12 "$TMP/p9.png"
gif "$TMP/p9.png" pic9.gif 16

echo "pictures written to $OUT"
