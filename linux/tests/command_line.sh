#!/usr/bin/env bash
# The command line as an author and a script use it, with no display at all: --help, --version,
# --check of a good and of a bad round, --pack, --check and --unpack of a round in one file,
# --check of a night and of a night in one file, --import of a table of rounds and of one at fault, a wrong option; the game itself started with no
# display, which says so in one line and ends with status 1 instead of aborting; and the game
# without the module of its editors and night.
#   command_line.sh GAME VERSION EXAMPLES
set -uo pipefail
game=$1 version=$2 examples=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
    echo "FAIL: $*" >&2
    failed=1
}

# Runs the game with no display of any kind; sets status, out and err.
run() {
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$game" "$@" >"$work/out" 2>"$work/err"
    status=$?
    out=$(cat "$work/out") err=$(cat "$work/err")
}
expect() { # STATUS OUT-PATTERN ERR-PATTERN -- what
    local want=$1 out_pattern=$2 err_pattern=$3
    shift 3
    [[ $status -eq $want ]] || fail "$*: status $status, not $want"
    [[ $out =~ $out_pattern ]] || fail "$*: standard output is '$out'"
    [[ $err =~ $err_pattern ]] || fail "$*: standard error is '$err'"
}

run --help
expect 0 '^Upotreba: tavirna-melskost \[RUNDA\.tavirna \| PAKET\.tavirna-paket\]' '^$' --help
run --version
expect 0 "^Tavirna melskost $version\$" '^$' --version
for round in "$examples"/*/*.tavirna; do
    run --check "$round"
    expect 0 "^$round: runda je ispravna: slika [0-9]+ x [0-9]+, " '^$' --check "$round"
done
printf 'photo = "x.jpg"\n' >"$work/bad.tavirna"
run --check "$work/bad.tavirna"
expect 1 '^$' "^$work/bad.tavirna:1:1: nedostaje kljuc \"guess\"\$" --check of a bad round
# Every round given is checked, and one that cannot be played fails the whole check.
good=$examples/ribar/ribar.tavirna
run --check "$work/bad.tavirna" --check "$good"
expect 1 "^$good: runda je ispravna" "^$work/bad.tavirna:1:1: nedostaje kljuc \"guess\"\$" --check bad --check good
run --check "$good" --check "$work/bad.tavirna"
expect 1 "^$good: runda je ispravna" "^$work/bad.tavirna:1:1: " --check good --check bad
# An answer that a player can hardly type is a warning: the round can still be played.
cp "$examples/ribar/ribar.jpg" "$work/"
sed 's/"štap"/" štap"/; s/^photo = .*/photo = "ribar.jpg"/' "$good" >"$work/blank.tavirna"
run --check "$work/blank.tavirna"
expect 0 "^$work/blank.tavirna: runda je ispravna" \
    "^$work/blank.tavirna:[0-9]+:[0-9]+: upozorenje: odgovor \" štap\" pocinje ili se zavrsava razmakom" \
    --check of a round with a blank before an answer
# A round in one file, packed, checked and unpacked as a script for many rounds does it.
run --pack "$good" "$work/ribar.tavirna-paket"
expect 0 "^$work/ribar.tavirna-paket: paket runde je napravljen\$" '^$' --pack
run --check "$work/ribar.tavirna-paket"
expect 0 "^$work/ribar.tavirna-paket: runda je ispravna: slika 1600 x 1200, " '^$' --check of a bundle
run --pack "$good" "$work/ribar.tavirna-paket"
expect 1 '^$' "^$work/ribar.tavirna-paket: vec postoji; izaberite drugo ime\$" --pack over a file
run --unpack "$work/ribar.tavirna-paket" "$work/vraceno"
expect 0 "^$work/vraceno/ribar.tavirna: runda je vracena iz paketa\$" '^$' --unpack
run --check "$work/vraceno/ribar.tavirna"
expect 0 "^$work/vraceno/ribar.tavirna: runda je ispravna: slika 1600 x 1200, " '^$' --check of an unpacked round
run --pack "$good"
expect 1 '^$' '^tavirna-melskost: uz --pack idu datoteka i paket u koji se pise' --pack without where to
printf 'PK\003\004 and no zip' >"$work/bad.tavirna-paket"
run --check "$work/bad.tavirna-paket"
expect 1 '^$' "^$work/bad.tavirna-paket: to nije paket runde: datoteka nije zip ili je ostecena\$" --check of a bad bundle
run --check "$work/none.tavirna"
expect 1 '^$' "^$work/none.tavirna: datoteka runde ne postoji\$" --check of no file
run --nonsense
expect 1 '^$' '^tavirna-melskost: nepoznata opcija "nonsense"' a wrong option
run
expect 1 '^$' '^tavirna-melskost: nema ekrana na kome bi se otvorio prozor$' no display
run "$examples/ribar/ribar.tavirna"
expect 1 '^$' '^tavirna-melskost: nema ekrana na kome bi se otvorio prozor$' no display, a round
# A bad round is refused in its own words, the one line on standard error.
run "$work/bad.tavirna"
expect 1 '^$' "^$work/bad.tavirna:1:1: nedostaje kljuc \"guess\"\$" no display, a bad round
# A quiz night: checked with each of its rounds, and refused with its place or its round's.
run --check "$examples/petak.tavirna-kviz"
expect 0 "runda je ispravna.*
$examples/petak.tavirna-kviz: kviz je ispravan: 2 runde, 2 tima\$" '^$' --check of a night
printf 'rounds = ["blank.tavirna"]\nturn_seconds = 45\n' >"$work/vremenski.tavirna-kviz"
run --check "$work/vremenski.tavirna-kviz"
expect 0 "kviz je ispravan: 1 runda, timovi se upisuju na pocetku, 45 sekundi za potez\$" 'upozorenje' --check of a night with a time for a turn
printf 'rounds = ["bad.tavirna", "blank.tavirna"]\n' >"$work/vece.tavirna-kviz"
run --check "$work/vece.tavirna-kviz"
expect 1 "^$work/blank.tavirna: runda je ispravna" \
    "^$work/bad.tavirna:1:1: nedostaje kljuc \"guess\".*
$work/vece.tavirna-kviz: kviz ne moze da se igra dok se runde ne isprave\$" --check of a night with a bad round
# One in which no round can be played is refused as its window refuses it, with the first fault.
printf 'rounds = ["bad.tavirna", "bad.tavirna"]\n' >"$work/nijedna.tavirna-kviz"
run --check "$work/nijedna.tavirna-kviz"
expect 1 '^$' "^$work/bad.tavirna:1:1: nedostaje kljuc \"guess\".*
$work/nijedna.tavirna-kviz: nijedna od 2 runde kviza ne moze da se igra \(prva: $work/bad.tavirna:1:1: nedostaje kljuc \"guess\"\)\$" \
    --check of a night in which no round can be played
printf '# vece\nrounds = ["../bad.tavirna"]\n' >"$work/van.tavirna-kviz"
run --check "$work/van.tavirna-kviz"
expect 1 '^$' "^$work/van.tavirna-kviz:2:11: runda mora da bude u folderu kviza: \"../bad.tavirna\"\$" --check of a night out of its folder
run "$work/van.tavirna-kviz"
expect 1 '^$' "^$work/van.tavirna-kviz:2:11: runda mora da bude u folderu kviza: \"../bad.tavirna\"\$" no display, a bad night
run --projector "$good"
expect 1 '^$' '^tavirna-melskost: uz --projector ide kviz' --projector with a round
run --phones "$good"
expect 1 '^$' '^tavirna-melskost: uz --phones ide kviz' --phones with a round
run --projector "$good" "$good"
expect 1 '^$' '^tavirna-melskost: nema ekrana na kome bi se otvorio prozor$' no display, a night of two rounds
# A folder of rounds is held to a night's file's rule: a round that leads out of it is refused
# in the night's words, and nothing of the file that it leads to is read.
mkdir "$work/runde"
ln -s /etc/passwd "$work/runde/lozinke.tavirna"
run --check "$work/runde"
expect 1 '^$' "^$work/runde: runda vodi van foldera kviza: \"lozinke.tavirna\"\$" --check of a folder with a round led out
# A night whose teams take its rounds in turn, more teams than rounds: some would never play.
printf 'rounds = ["blank.tavirna", "blank.tavirna"]\nteams = ["A", "B", "C", "D", "E"]\n' >"$work/malo.tavirna-kviz"
run --check "$work/malo.tavirna-kviz"
expect 1 '^$' "^$work/malo.tavirna-kviz:2:9: kviz ima 2 runde za 5 timova, a svaki tim mora da igra bar jednom: dodajte runde ili ukljucite every_team_every_round = true\$" \
    --check of a night in which some team never plays
# A spreadsheet's table of rounds imported into rounds in one file and a night, which --check
# passes; a table at fault refused row by row, and nothing written.
mkdir "$work/tabela"
cp "$examples/ribar/ribar.jpg" "$work/tabela/"
printf '\xef\xbb\xbfslika;pogodak;odgovori na pogodak\r\nribar.jpg;Ko je to?;"Čika Đura\r\nDjura";Čime?;štap;Gde?;Dunav;Šta?;som\r\n' \
    >"$work/tabela/runde.csv"
run --import "$work/tabela/runde.csv" "$work/uvezeno"
expect 0 "^$work/uvezeno/runde.tavirna-kviz: kviz je napravljen iz tabele: 1 runda\$" '^$' --import
run --check "$work/uvezeno/runde.tavirna-kviz"
expect 0 "^$work/uvezeno/01-ribar.tavirna-paket: runda je ispravna: slika 1600 x 1078, 3 pitanja sa 1, 1 i 1 odgovora, pogodak sa 2
$work/uvezeno/runde.tavirna-kviz: kviz je ispravan: 1 runda, timovi se upisuju na pocetku\$" '^$' --check of an imported night
printf 'nema.jpg,P,O,P1,O1,P2,O2,P3,O3\nribar.jpg,,O,P1,O1,P2,O2,P3,O3\n' >"$work/tabela/lose.csv"
run --import "$work/tabela/lose.csv" "$work/nije"
expect 1 '^$' "^$work/tabela/lose.csv: red 1, kolona A \\(slika\\): slika ne postoji: \"nema.jpg\"
$work/tabela/lose.csv: red 2, kolona B \\(pogodak\\): upisite pitanje za pogodak
$work/tabela/lose.csv: tabela nije uvezena; nista nije zapisano\$" --import of a table at fault
[[ -e $work/nije ]] && fail "--import of a table at fault made $work/nije"
run --import "$work/tabela/runde.csv"
expect 1 '^$' '^tavirna-melskost: uz --import idu datoteka i folder u koji se pise' --import without where to
# A night in one file, zipped as any zip tool zips it: checked round by round inside it, and a
# bad round in it placed there.
run --pack "$examples/baka/baka.tavirna" "$work/baka.tavirna-paket"
python3 - "$work" <<'PYTHON'
import sys, zipfile
work = sys.argv[1]
def night(name, rounds):
    with zipfile.ZipFile(f"{work}/{name}.tavirna-kviz-paket", "w") as z:
        z.writestr("mimetype", "application/x-tavirna-kviz-paket", compress_type=zipfile.ZIP_STORED)
        z.writestr("verzija", "1\n")
        z.writestr("kviz.tavirna-kviz", 'rounds = [%s]\nteams = ["Plavi", "Crveni"]\n' % ", ".join(f'"{r}"' for r, _ in rounds))
        for entry, data in rounds:
            z.writestr(entry, data, compress_type=zipfile.ZIP_STORED)
good = [(f"0{i} {n}.tavirna-paket", open(f"{work}/{n}.tavirna-paket", "rb").read()) for i, n in ((1, "ribar"), (2, "baka"))]
night("petak", good)
night("los", [good[0], ("02 los.tavirna-paket", open(f"{work}/bad.tavirna-paket", "rb").read())])
PYTHON
run --check "$work/petak.tavirna-kviz-paket"
expect 0 "^$work/petak.tavirna-kviz-paket/01 ribar.tavirna-paket: runda je ispravna: slika 1600 x 1200, .*
$work/petak.tavirna-kviz-paket/02 baka.tavirna-paket: runda je ispravna: slika 1000 x 1250, .*
$work/petak.tavirna-kviz-paket: kviz je ispravan: 2 runde, 2 tima\$" '^$' --check of a night in one file
run --check "$work/los.tavirna-kviz-paket"
expect 1 "^$work/los.tavirna-kviz-paket/01 ribar.tavirna-paket: runda je ispravna" \
    "^$work/los.tavirna-kviz-paket/02 los.tavirna-paket: to nije paket runde: datoteka nije zip ili je ostecena
$work/los.tavirna-kviz-paket: kviz ne moze da se igra dok se runde ne isprave\$" --check of a night in one file with a bad round
run "$work/petak.tavirna-kviz-paket"
expect 1 '^$' '^tavirna-melskost: nema ekrana na kome bi se otvorio prozor$' no display, a night in one file
run --edit-night "$work/petak.tavirna-kviz-paket" "$work/los.tavirna-kviz-paket"
expect 1 '^$' '^tavirna-melskost: uz --edit-night ide najvise jedan kviz' --edit-night with two nights
run --edit-night "$work/petak.tavirna-kviz-paket"
expect 1 '^$' '^tavirna-melskost: nema ekrana na kome bi se otvorio prozor$' no display, --edit-night
# The editors and the night are a module beside the game: a game copied without it says so, and
# its command line still works.
mkdir "$work/alone"
cp "$game" "$work/alone/"
game=$work/alone/$(basename "$game")
for asked in --edit --edit-night "$examples/petak.tavirna-kviz"; do
    run "$asked"
    expect 1 '^$' '^tavirna-melskost: Uređivač i kviz nisu instalirani uz igru \(tavirna-melskost-windows\.so\)\. Instalirajte igru ponovo\.$' \
        "$asked" without the module
done
run --check "$good"
expect 0 "^$good: runda je ispravna" '^$' --check without the module
[[ $failed -eq 0 ]] && echo "command line: passed"
exit "$failed"
