#!/usr/bin/env bash
# A small mutation run of the core, by hand before a release (not in CI): each mutant below makes
# one small change to the core's source that a test should notice. The script builds the core tests
# of a scratch copy of the tree (a revision, HEAD by default) once, then for each mutant changes the
# copy, builds and runs the core tests and puts the file back. It says "killed" when a test failed
# and "survived" when every test passed; a mutant that survives either gets a test or is one that
# changes no behaviour. The working tree is never touched.
#
#   skripte/mutanten.sh [revision [pattern]]    (pattern: only the mutants whose line matches it,
#                                                an extended regular expression)
set -euo pipefail
cd "$(dirname "$0")/.."
revision=${1:-HEAD}
auswahl=${2:-}
jobs=8

# file @@ exact text to find (once in the file) @@ its replacement @@ what the change breaks
mutanten=$(
    cat <<'EOF'
spieltafel/src/flaeche/bild.cpp @@ if (alles || stand.Zoom != gezeigterZoom || breite @@ if (alles || breite @@ a zoom change alone rebuilds the picture
spieltafel/src/flaeche/bild.cpp @@ umschlag * (zellen[i] != 0 ? 1U : 0U) @@ umschlag * (zellen[i] != 0 ? 0U : 0U) @@ a set cell shows black
spieltafel/src/flaeche/bild.cpp @@ if (IstRahmen(1, y)) { @@ if (IstRahmen(1, y + 1)) { @@ the frame rows are black across the raster
spieltafel/src/flaeche/bild.cpp @@ std::upper_bound(spalten.begin(), spalten.end(), x1) @@ std::lower_bound(spalten.begin(), spalten.end(), x1) @@ the changed box's last column is rebuilt
spieltafel/src/flaeche/bild.cpp @@ for (std::size_t xx = deckungsgleich; @@ for (std::size_t xx = deckungsgleich + 1; @@ every raster column of a row is written
spieltafel/src/flaeche/zellbuch.cpp @@         aenderungen[1].kasten.Vereinige(aenderungen[0].kasten); @@  @@ a reader more than 16 changes behind gets the oldest change
spieltafel/src/flaeche/zellbuch.cpp @@     for (const Geo* figur : gemeldet) { @@     for (const Geo* figur : std::vector<const Geo*>{}) { @@ a figure moved with SetX tells the board
spieltafel/src/flaeche/zellbuch.cpp @@         if (s->art != nullptr && nurDasBrett(*s, selektiert)) { @@         if (nurDasBrett(*s, selektiert)) { @@ a program's own kind is drawn anew at every redraw
spieltafel/src/flaeche/zellbuch.cpp @@     if (seit == 0) { @@     if (seit == ~std::uint64_t{0}) { @@ a first copy takes every cell
spieltafel/src/flaeche/zellbuch.cpp @@ --n == 0; @@ --n == 1; @@ a cell no drawing covers any more is cleared
spieltafel/src/flaeche/zellbuch.cpp @@     gezaehlt = figuren.empty(); @@     gezaehlt = true; @@ the counts are made again after a redraw from blank
spieltafel/src/flaeche/zellbuch.cpp @@         neuAufbau = neuAufbau || bekannt == figuren.end(); @@  @@ a figure only the board holds, moved through a plain pointer, is drawn anew
spieltafel/src/flaeche/zellbuch.cpp @@     if (meldestelle->Hat(&figur)) { @@     if (false) { @@ a figure only the board holds that told of a change is not read as drawn
spieltafel/src/flaeche/zellbuch.cpp @@             abzuege.push_back({art, std::move(*z)}); @@             (void)0; @@ a figure only the board holds leaves no cells when taken off
spieltafel/src/flaeche/zellbuch.cpp @@             melderAb(static_cast<const Punkt&>(*o)); @@  @@ a wipe takes off the figures only the board holds
spieltafel/src/flaeche/zellbuch.cpp @@     if (punkt.melder != nullptr && !punkt.melder->Abgemeldet()) { @@     if (false) { @@ a figure on two boards keeps telling the first
spieltafel/src/flaeche/zellbuch.cpp @@     if (!z || !gleich(*z, s.zeichnungen.front())) { @@     if (!z) { @@ a figure changed before it was let go is drawn anew
spieltafel/src/flaeche/zellbuch.cpp @@ if (kopie.use_count() != 2 || @@ if ( @@ a figure handed out is looked at after a redraw from blank
spieltafel/src/flaeche/zellbuch.cpp @@         matrix = std::make_shared<Matrix>(*matrix); @@  @@ a matrix handed out is never written again
spieltafel/src/flaeche/zellbuch.cpp @@ if (s->zeichnungen.size() != 1 || !gleich(s->zeichnungen.front(), neu)) { @@ if (s->zeichnungen.size() != 1) { @@ a changed figure is drawn anew at a full redraw
spieltafel/src/eingabe/eingabe.cpp @@ std::floor(static_cast<double>(p) + 0.5) @@ std::floor(static_cast<double>(p)) @@ a release rounds to the nearest unit
spieltafel/src/eingabe/eingabe.cpp @@ return gerundet >= 0 && gerundet < groesse; @@ return gerundet >= 0 && gerundet <= groesse; @@ a release past the region's far edge is outside
spieltafel/src/eingabe/eingabe.cpp @@         nachZiehen = true; @@         nachZiehen = false; @@ no release after a drag is a tap
spieltafel/src/eingabe/eingabe.cpp @@ } else if (!nachZiehen && imBereich @@ } else if (imBereich @@ the last release after a drag is no tap
spieltafel/src/eingabe/eingabe.cpp @@ constexpr float ziehSchwelle = 2.0F; @@ constexpr float ziehSchwelle = 3.0F; @@ a move of 2 units makes a drag
spieltafel/src/eingabe/eingabe.cpp @@         if (e.Gehalten == RechterKnopf) { @@         if (e.Gehalten == MittlererKnopf) { @@ the right button alone never drags
spieltafel/src/eingabe/eingabe.cpp @@     if (e.Gehalten != e.Knopf) { @@     if (false) { @@ a second button belongs to the gesture under way
spieltafel/src/eingabe/eingabe.cpp @@         if (e.X != letzteX || e.Y != letzteY) { @@         if (false) { @@ a drag's figure ends under the released pointer
spieltafel/src/flaeche/malflaeche.cpp @@             return;  // taken off the board while its receiver answered @@             (void)0; @@ a figure taken off in MitMausVerschoben does not move
spieltafel/src/flaeche/malflaeche.cpp @@     if (unten && it == gehalteneTasten.end()) { @@     if (unten && it == gehalteneTasten.end() && !name.empty()) { @@ the keys without a name are held as ""
spieltafel/src/flaeche/malflaeche.cpp @@         befreit = std::exchange(dragging, false); @@         befreit = false; @@ the first tap after a drag only frees the surface
spieltafel/src/flaeche/malflaeche.cpp @@     zugVerworfen = zugLaeuft && dragging; @@     zugVerworfen = false; @@ a drag whose figure was taken off moves nothing more
spieltafel/src/flaeche/malflaeche.cpp @@ kandidat) == klickbar.end()) { @@ kandidat) == klickbar.end() && false) { @@ a figure taken off in MitMausAngeklickt is not grabbed
spieltafel/src/flaeche/malflaeche.cpp @@ buch->AenderungenSeit(seit); @@ buch->AenderungenSeit(seit + 1); @@ a reader copies the cells changed since its copy
spieltafel/src/flaeche/malflaeche.cpp @@         ziel.X = std::clamp(ziel.X, kasten->second.X0, kasten->second.X1); @@  @@ a drag is held to its figure's box
EOF
)

arbeit=$(mktemp -d "${TMPDIR:-/tmp}/spieltafel-mutanten.XXXXXX")
trap 'rm -rf "$arbeit"' EXIT
baum=$arbeit/baum
bau=$arbeit/bau
mkdir "$baum"
git archive "$revision" | tar -x -C "$baum"

echo "spieltafel: building the core tests of $revision in $arbeit"
cmake -S "$baum" -B "$bau" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSPIELTAFEL_WERROR=ON -DSPIELTAFEL_QT=OFF \
    -DSPIELTAFEL_BENCH=OFF >"$arbeit/konfiguration.log" 2>&1 || {
    cat "$arbeit/konfiguration.log" >&2
    exit 1
}
baue() { cmake --build "$bau" -j"$jobs" --target kern_tests >"$arbeit/bau.log" 2>&1; }

# The core tests in four parts at once; a test that hangs counts as failed after five minutes.
teste() {
    local teile=4 pids=() teil status=0
    for ((teil = 0; teil < teile; ++teil)); do
        (cd "$bau/tests" && GTEST_TOTAL_SHARDS=$teile GTEST_SHARD_INDEX=$teil \
            timeout 300 ./kern_tests --gtest_brief=1 >"$arbeit/test.$teil.log" 2>&1) &
        pids+=($!)
    done
    for teil in "${pids[@]}"; do
        wait "$teil" || status=1
    done
    return $status
}

if ! baue; then
    tail -n 30 "$arbeit/bau.log" >&2
    echo "spieltafel: the unchanged tree does not build" >&2
    exit 1
fi
if ! teste; then
    cat "$arbeit"/test.*.log >&2
    echo "spieltafel: the core tests fail on the unchanged tree; a mutation run needs them green" >&2
    exit 1
fi

getoetet=0
ueberlebt=0
fehlerhaft=0
nummer=0
while IFS= read -r zeile; do
    [[ -z $zeile ]] && continue
    nummer=$((nummer + 1))
    [[ $zeile =~ $auswahl ]] || continue
    datei=${zeile%% @@ *}
    rest=${zeile#* @@ }
    suche=${rest%% @@ *}
    rest=${rest#* @@ }
    ersatz=${rest%% @@ *}
    bricht=${rest#* @@ }
    ziel=$baum/$datei
    cp "$ziel" "$arbeit/original"
    # The text must occur exactly once, so that each mutant is the one change its line names.
    if ! python3 - "$ziel" "$suche" "$ersatz" <<'EOF'; then
import sys
pfad, suche, ersatz = sys.argv[1:]
text = open(pfad, encoding="utf-8").read()
if text.count(suche) != 1:
    sys.exit(1)
open(pfad, "w", encoding="utf-8").write(text.replace(suche, ersatz))
EOF
        echo "$nummer $datei: not found once ($bricht)"
        fehlerhaft=$((fehlerhaft + 1))
        continue
    fi
    if ! baue; then
        echo "$nummer $datei: does not build ($bricht): $(grep -m 1 -E 'error|Error' "$arbeit/bau.log")"
        fehlerhaft=$((fehlerhaft + 1))
    elif teste; then
        echo "$nummer $datei: survived ($bricht)"
        ueberlebt=$((ueberlebt + 1))
    else
        echo "$nummer $datei: killed ($bricht)"
        getoetet=$((getoetet + 1))
    fi
    # A new time stamp, so that the next build compiles the file again.
    cp "$arbeit/original" "$ziel"
done <<<"$mutanten"

if ((fehlerhaft > 0)); then
    echo "$getoetet killed, $ueberlebt survived, $fehlerhaft not applied"
    exit 1
fi
echo "$getoetet killed, $ueberlebt survived"
((ueberlebt == 0))
