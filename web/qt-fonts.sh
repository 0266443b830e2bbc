#!/usr/bin/env bash
# Edits a copy of Qt's source before it is built for the page (scripts/qt-from-source.sh --edit):
# the fonts that Qt's WebAssembly platform embeds in every program, a tenth of what a first visit
# reads, keep only the letters that a round can be written in here. Run in the copy's root.
#
# DejaVu Sans, which Qt falls back to for every letter that its default face lacks (š, č, Cyrillic),
# keeps Latin with its extensions and marks, Greek, the Cyrillic of today's Slavic languages, and
# the punctuation and symbols that go with them. DejaVu Sans Mono, which the game never draws
# with, keeps ASCII: Qt stops loading the fonts at the first file missing, so it stays, small.
# Bitstream Vera Sans, the default face, stays whole: its licence asks a modified Vera to be
# renamed, and it is small.
set -euo pipefail
fonts=src/3rdparty/wasm

# The font FILE cut down to the code points UNICODES, under its own name and with every name record
# (its copyright and licence too), every layout feature and the hinting kept. FFTM, FontForge's
# timestamps, cannot be cut down, and goes. The new file replaces the old one, which is a hard link
# to the unpacked source.
subset() {
    local file=$fonts/$1 unicodes=$2
    pyftsubset "$file" --unicodes="$unicodes" --layout-features='*' --name-IDs='*' \
        --name-languages='*' --notdef-outline --drop-tables+=FFTM --output-file="$file.subset"
    mv "$file.subset" "$file"
}

latin=U+0000-024F,U+02B0-036F
greek_cyrillic=U+0370-03FF,U+0400-045F,U+0490-0491
punctuation_symbols=U+2000-206F,U+20A0-20CF,U+2100-214F,U+2190-2199,U+2212,U+FFFD
subset DejaVuSans.ttf "$latin,$greek_cyrillic,$punctuation_symbols"
subset DejaVuSansMono.ttf U+0020-007E
