#!/usr/bin/env bash
# Draws the game's picture and icon and writes the files that the build embeds:
#   picture1.jpg  the drawing in full colour (512 x 345)
#   picture1@2x.jpg, the same at 1024 x 690
# and, by the game's own fades (make_covers), the covers picture2 to picture4 (and @2x): slightly
# faded; strongly washed out, pale colours; almost white, only faint coloured outlines.
#   tavirna.ico   32 x 32 in 2 colours, 32 x 32 in 16 colours, 16 x 16 in 16 colours
# (the program's icon; the window shows its 16-colour images, tavirna-32.png and
# tavirna-16.png), and for Windows' Explorer windows/tavirna-melskost.ico in full colour,
# and, for the desktop's icon theme, the icon as icons/scalable.svg and in full colour at
# 16 to 256 pixels, icons/SIZE.png, which the install names by the desktop id; and the
# photographs of the example rounds, examples/ribar/ribar.jpg (1600 x 1200) and
# examples/baka/baka.png (1000 x 1250).
# The picture is an original drawing (a tennis player serving on a clay court), made here from
# shapes; nothing is downloaded. Needs Debian's librsvg2-bin, imagemagick and icoutils. The output
# is committed, so a build never runs this.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
convert=/usr/bin/convert # ImageMagick's own, whatever else PATH holds

# The crowd in the stands: rows of small heads in many colours, from a fixed seed so that the
# drawing is the same on every run.
crowd=$(awk 'BEGIN {
    srand(7)
    split("#d94b4b #f2c14e #4e89d9 #f28e4e #8fd14f #ffffff #b05fd1 #3fbfb0 #f5e6c8", colour)
    for (y = 72; y <= 132; y += 9)
        for (x = 4 + (y % 2) * 5; x < 512; x += 10)
            printf "<circle cx=\"%d\" cy=\"%d\" r=\"3.6\" fill=\"%s\"/>\n", x + rand() * 3, y, colour[int(rand() * 9) + 1]
}')

cat > "$work/picture.svg" <<SVG
<svg xmlns="http://www.w3.org/2000/svg" width="512" height="345" viewBox="0 0 512 345">
  <defs>
    <linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#5aa8e6"/><stop offset="1" stop-color="#cfeaff"/>
    </linearGradient>
    <linearGradient id="clay" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#b9552f"/><stop offset="1" stop-color="#d9764a"/>
    </linearGradient>
    <pattern id="mesh" width="5" height="5" patternUnits="userSpaceOnUse">
      <path d="M0 0H5M0 0V5" stroke="#dddddd" stroke-width="0.7"/>
    </pattern>
  </defs>
  <rect width="512" height="345" fill="url(#sky)"/>
  <circle cx="460" cy="36" r="20" fill="#fff6b0"/>
  <!-- stands and crowd -->
  <rect y="62" width="512" height="80" fill="#245238"/>
  ${crowd}
  <rect y="138" width="512" height="14" fill="#17402a"/>
  <text x="256" y="149" font-family="DejaVu Sans" font-size="10" font-weight="bold"
        fill="#f2f2f2" text-anchor="middle" letter-spacing="3">TAVIRNA OPEN</text>
  <!-- clay court in perspective -->
  <rect y="152" width="512" height="193" fill="url(#clay)"/>
  <g stroke="#fbf3ea" stroke-width="3" fill="none" stroke-linejoin="round">
    <polygon points="140,166 372,166 480,336 32,336"/>
    <line x1="168" y1="166" x2="76" y2="336"/>
    <line x1="344" y1="166" x2="436" y2="336"/>
    <line x1="106" y1="270" x2="406" y2="270"/>
    <line x1="152" y1="194" x2="360" y2="194"/>
    <line x1="256" y1="194" x2="256" y2="270"/>
  </g>
  <!-- net -->
  <rect x="88" y="206" width="336" height="26" fill="url(#mesh)" opacity="0.9"/>
  <rect x="88" y="202" width="336" height="6" fill="#ffffff"/>
  <rect x="84" y="198" width="6" height="36" fill="#3b3b3b"/>
  <rect x="422" y="198" width="6" height="36" fill="#3b3b3b"/>
  <!-- the player, serving -->
  <ellipse cx="300" cy="326" rx="52" ry="9" fill="#6e2f17" opacity="0.45"/>
  <g stroke="#5a2c1a" stroke-width="1.5" stroke-linejoin="round">
    <!-- legs and shoes -->
    <path d="M286 250 L278 318 L290 318 L298 252 Z" fill="#e9b48c"/>
    <path d="M306 250 L322 314 L334 310 L318 248 Z" fill="#e9b48c"/>
    <path d="M272 316 h24 a4 4 0 0 1 0 9 h-26 Z" fill="#ffffff"/>
    <path d="M318 308 l20 -6 a4 4 0 0 1 3 8 l-21 7 Z" fill="#ffffff"/>
    <!-- skirt and top -->
    <path d="M276 226 L332 226 L344 262 L266 262 Z" fill="#ffffff"/>
    <path d="M282 168 Q306 158 328 168 L332 228 L276 228 Z" fill="#e8477e"/>
    <path d="M290 190 h30" stroke="#ffffff" stroke-width="3"/>
    <!-- left arm tossing the ball, right arm with the racket -->
    <path d="M284 172 L248 140 L238 104 L246 102 L258 136 L292 166 Z" fill="#e9b48c"/>
    <path d="M326 170 L354 144 L366 110 L374 114 L364 150 L332 180 Z" fill="#e9b48c"/>
    <!-- head: face, hair with a ponytail, headband -->
    <path d="M318 132 Q342 140 346 160 Q330 150 318 146 Z" fill="#7a4a22"/>
    <circle cx="305" cy="136" r="19" fill="#e9b48c"/>
    <path d="M286 134 Q290 112 308 114 Q326 116 324 136 Q318 124 306 124 Q294 124 286 134 Z" fill="#7a4a22"/>
    <path d="M287 128 Q305 118 323 128" stroke="#e8477e" stroke-width="4" fill="none"/>
    <circle cx="299" cy="140" r="1.8" fill="#3a2a20" stroke="none"/>
    <circle cx="311" cy="140" r="1.8" fill="#3a2a20" stroke="none"/>
    <path d="M299 148 Q305 152 311 148" fill="none"/>
  </g>
  <!-- racket above the head -->
  <g transform="rotate(28 370 110)">
    <rect x="366" y="70" width="8" height="44" rx="3" fill="#2b2b2b"/>
    <ellipse cx="370" cy="44" rx="20" ry="28" fill="none" stroke="#1f5fbf" stroke-width="5"/>
    <g stroke="#e8e8e8" stroke-width="0.9">
      <line x1="358" y1="22" x2="358" y2="66"/><line x1="364" y1="18" x2="364" y2="70"/>
      <line x1="370" y1="16" x2="370" y2="72"/><line x1="376" y1="18" x2="376" y2="70"/>
      <line x1="382" y1="22" x2="382" y2="66"/>
      <line x1="352" y1="30" x2="388" y2="30"/><line x1="351" y1="38" x2="389" y2="38"/>
      <line x1="350" y1="46" x2="390" y2="46"/><line x1="351" y1="54" x2="389" y2="54"/>
      <line x1="353" y1="62" x2="387" y2="62"/>
    </g>
  </g>
  <!-- the ball, tossed high -->
  <circle cx="236" cy="58" r="9" fill="#d4f03c" stroke="#8aa11a" stroke-width="1.2"/>
  <path d="M229 52 Q236 58 229 65 M243 51 Q236 58 243 65" stroke="#ffffff" stroke-width="1.6" fill="none"/>
  <path d="M236 74 v10 M232 78 v10 M240 78 v10" stroke="#ffffff" stroke-width="1" opacity="0.7"/>
</svg>
SVG

# The photograph at 512 x 345, and at twice that under Qt's @2x name for screens of a device pixel
# ratio above 1, both from the same drawing.
for scale in "" "@2x"; do
    width=512 height=345
    [[ -n $scale ]] && width=1024 height=690
    rsvg-convert --width $width --height $height "$work/picture.svg" -o "$work/picture1.png"
    "$convert" "$work/picture1.png" -strip -sampling-factor 4:2:0 -quality 90 "$here/picture1$scale.jpg"
done
# The covers, from those, by the fades that the game makes a round's covers with.
root=$(cd "$here/../.." && pwd)
(cd "$root" && cmake --preset release >/dev/null &&
    cmake --build --preset release --target make_covers >/dev/null)
"$root/build/release/board/make_covers" "$here"
# The covers beneath the top one at a ratio of 1, progressive: the same pixels in 4 to 6 % fewer
# bytes, which a page downloads. Those at 2, and the top one, decoded before the first frame, stay
# baseline: a phone's browser decodes them a third faster.
for picture in picture1 picture2 picture3; do
    jpegtran -copy none -optimize -progressive "$here/$picture.jpg" > "$work/progressive.jpg"
    mv "$work/progressive.jpg" "$here/$picture.jpg"
done

# The example rounds' photographs: original drawings too, at the sizes of a camera's pictures,
# in landscape and in portrait, so that the game shows each whole with white beside it.
examples="$here/../../examples"
cat > "$work/ribar.svg" <<'SVG'
<svg xmlns="http://www.w3.org/2000/svg" width="1600" height="1200" viewBox="0 0 160 120">
  <defs>
    <linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#f7b267"/><stop offset="1" stop-color="#fde4c3"/>
    </linearGradient>
    <linearGradient id="water" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#3f7cac"/><stop offset="1" stop-color="#1d3f5e"/>
    </linearGradient>
  </defs>
  <rect width="160" height="120" fill="url(#sky)"/>
  <circle cx="122" cy="44" r="13" fill="#fff1c9"/>
  <path d="M0 60 Q30 48 60 58 T120 56 T160 58 V66 H0 Z" fill="#6b8f4e"/>
  <rect y="64" width="160" height="56" fill="url(#water)"/>
  <g stroke="#a9cbe6" stroke-width="0.5" fill="none" opacity="0.7">
    <path d="M10 76 q6 -2 12 0 M40 88 q8 -2 16 0 M90 80 q6 -2 12 0 M120 96 q8 -2 16 0 M20 104 q8 -2 16 0"/>
  </g>
  <!-- the pier -->
  <rect x="0" y="70" width="70" height="6" fill="#8a5a34"/>
  <g fill="#6e4426"><rect x="8" y="76" width="3" height="30"/><rect x="34" y="76" width="3" height="30"/><rect x="60" y="76" width="3" height="30"/></g>
  <!-- the fisherman on a stool, his rod over the water -->
  <g stroke="#3a2616" stroke-width="0.6" stroke-linejoin="round">
    <rect x="40" y="60" width="12" height="10" fill="#b07a47"/>
    <path d="M42 60 L40 46 Q46 40 52 46 L52 60 Z" fill="#2e6b3f"/>
    <path d="M44 60 L48 70 L56 70 L52 60 Z" fill="#34465e"/>
    <circle cx="46" cy="40" r="5" fill="#e6b38a"/>
    <path d="M39 38 Q46 30 53 38 Z" fill="#c9a227"/>
    <rect x="37" y="37.5" width="18" height="1.6" fill="#c9a227"/>
    <path d="M44 44 Q46 47 48 44" fill="#f2f2f2"/>
    <path d="M50 50 L60 48" stroke-width="1.6" stroke="#e6b38a"/>
  </g>
  <path d="M58 49 L112 24" stroke="#4b2e17" stroke-width="1"/>
  <path d="M112 24 Q114 60 110 84" stroke="#eeeeee" stroke-width="0.3" fill="none"/>
  <circle cx="110" cy="84" r="1.4" fill="#d7263d"/>
  <!-- a bucket with the day's catch -->
  <path d="M24 62 L26 70 L34 70 L36 62 Z" fill="#9aa5ad" stroke="#5b646b" stroke-width="0.5"/>
  <path d="M27 62 q3 -5 6 0" fill="#c0c9cf" stroke="#5b646b" stroke-width="0.4"/>
</svg>
SVG
cat > "$work/baka.svg" <<'SVG'
<svg xmlns="http://www.w3.org/2000/svg" width="1000" height="1250" viewBox="0 0 100 125">
  <rect width="100" height="125" fill="#bfe3f7"/>
  <rect y="70" width="100" height="55" fill="#7fb455"/>
  <path d="M0 70 Q25 64 50 70 T100 70" fill="#6aa043"/>
  <!-- sunflowers along the fence -->
  <g stroke="#8a6a3a" stroke-width="0.6">
    <rect x="0" y="52" width="100" height="2" fill="#c89b6a"/>
    <rect x="0" y="60" width="100" height="2" fill="#c89b6a"/>
  </g>
  <g>
    <rect x="11" y="40" width="1.2" height="34" fill="#3f7a2b"/>
    <circle cx="11.6" cy="38" r="7" fill="#f5c518"/><circle cx="11.6" cy="38" r="3.2" fill="#6b3e1e"/>
    <rect x="84" y="34" width="1.2" height="40" fill="#3f7a2b"/>
    <circle cx="84.6" cy="32" r="8" fill="#f5c518"/><circle cx="84.6" cy="32" r="3.6" fill="#6b3e1e"/>
  </g>
  <!-- the grandmother with her watering can -->
  <g stroke="#3b2a1e" stroke-width="0.5" stroke-linejoin="round">
    <path d="M40 62 L34 100 L66 100 L60 62 Z" fill="#c0392b"/>
    <path d="M36 84 H64" stroke="#f2f2f2" stroke-width="1.2"/>
    <rect x="44" y="56" width="12" height="8" fill="#f0d9b5"/>
    <circle cx="50" cy="50" r="8" fill="#f0c9a0"/>
    <path d="M41 50 Q42 38 50 38 Q58 38 59 50 Q56 44 50 44 Q44 44 41 50 Z" fill="#2f5fa5"/>
    <circle cx="47" cy="50" r="0.9" fill="#3b2a1e"/><circle cx="53" cy="50" r="0.9" fill="#3b2a1e"/>
    <path d="M47 54 Q50 56.5 53 54" fill="none"/>
    <path d="M60 70 L72 78" stroke="#f0c9a0" stroke-width="2.4"/>
    <path d="M68 74 L80 74 L82 84 L68 84 Z" fill="#8fa3ad"/>
    <path d="M80 76 L90 70" stroke="#8fa3ad" stroke-width="2"/>
    <rect x="40" y="100" width="6" height="4" fill="#3b2a1e"/><rect x="54" y="100" width="6" height="4" fill="#3b2a1e"/>
  </g>
  <g stroke="#5fa8d3" stroke-width="0.5" opacity="0.9">
    <path d="M91 71 l2 6 M92 70 l3 5 M90 72 l1 6"/>
  </g>
</svg>
SVG
rsvg-convert "$work/ribar.svg" -o "$work/ribar.png"
"$convert" "$work/ribar.png" -strip -sampling-factor 4:2:0 -quality 88 -interlace JPEG "$examples/ribar/ribar.jpg"
rsvg-convert "$work/baka.svg" -o "$work/baka.png"
"$convert" "$work/baka.png" -strip -define png:exclude-chunks=date,time "$examples/baka/baka.png"
# The same pixels in 14 % fewer bytes.
optipng -quiet -o7 -strip all "$examples/baka/baka.png"

# The icon: a tennis ball. The 16-colour images use the classic 16-colour palette.
cat > "$work/icon.svg" <<'SVG'
<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">
  <circle cx="16" cy="16" r="14.5" fill="#ffff00" stroke="#808000" stroke-width="1.5"/>
  <path d="M6 6 Q14 16 6 26 M26 6 Q18 16 26 26" stroke="#ffffff" stroke-width="2.2" fill="none"/>
</svg>
SVG
"$convert" -size 1x1 \
    xc:'#000000' xc:'#800000' xc:'#008000' xc:'#808000' xc:'#000080' xc:'#800080' \
    xc:'#008080' xc:'#c0c0c0' xc:'#808080' xc:'#ff0000' xc:'#00ff00' xc:'#ffff00' \
    xc:'#0000ff' xc:'#ff00ff' xc:'#00ffff' xc:'#ffffff' +append "$work/palette16.png"
for size in 32 16; do
    rsvg-convert --width $size --height $size "$work/icon.svg" -o "$work/icon$size.png"
    "$convert" "$work/icon$size.png" -channel A -threshold 50% +channel \
        -dither None -remap "$work/palette16.png" "PNG8:$work/icon$size-16.png"
done
# In two colours: a white ball with black outline and seams.
sed -e 's/#ffff00/#ffffff/; s/#808000/#000000/; s/stroke="#ffffff"/stroke="#000000"/' \
    "$work/icon.svg" > "$work/icon-mono.svg"
rsvg-convert --width 32 --height 32 "$work/icon-mono.svg" -o "$work/icon32-mono.png"
"$convert" "$work/icon32-mono.png" -channel A -threshold 50% +channel \
    -channel RGB -threshold 50% +channel "PNG8:$work/icon32-2.png"
# For the window at a device pixel ratio of 2, the icon at twice the .ico's largest size.
rsvg-convert --width 64 --height 64 "$work/icon.svg" -o "$work/icon64.png"
"$convert" "$work/icon64.png" -strip "$here/tavirna@2x.png"
icotool --create --output="$here/tavirna.ico" \
    --bit-depth=1 "$work/icon32-2.png" \
    --bit-depth=4 "$work/icon32-16.png" \
    --bit-depth=4 "$work/icon16-16.png"
# The two of them that the window shows (Qt's window icon takes the larger image of each size), as
# PNGs, which Qt reads without an image plugin.
icotool --extract --index=2 --output="$here/tavirna-32.png" "$here/tavirna.ico"
icotool --extract --index=3 --output="$here/tavirna-16.png" "$here/tavirna.ico"

# The executable's and its installer's icon on Windows, windows/tavirna-melskost.ico: each size
# that Explorer, the task bar and the Start menu ask for from 100 to 200 %, 32 bits with alpha,
# the largest PNG-compressed, as Windows reads it since Vista.
for size in 16 20 24 32 40 48 64 256; do
    rsvg-convert --width $size --height $size "$work/icon.svg" -o "$work/windows$size.png"
done
icotool --create --output="$here/../../windows/tavirna-melskost.ico" \
    "$work"/windows{16,20,24,32,40,48,64}.png --raw="$work/windows256.png"

# The same icon for the desktop's icon theme, scalable and in each of the theme's usual sizes.
theme="$here/icons"
cp "$work/icon.svg" "$theme/scalable.svg"
for size in 16 32 48 64 128 256; do
    rsvg-convert --width $size --height $size "$work/icon.svg" -o "$work/theme$size.png"
    "$convert" "$work/theme$size.png" -strip "$theme/$size.png"
done
