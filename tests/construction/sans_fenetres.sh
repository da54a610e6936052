#!/bin/sh
# Fails when an archive of the engine asks for a symbol that one of Qt's window modules defines
# (QWidget, QApplication, QMessageBox, a printer, a media player...): the engine must not need them.
# sans_fenetres.sh <nm> <archive>... -- <module>...
set -eu
nm="$1"
shift
archives=""
while [ "$#" -gt 0 ] && [ "$1" != "--" ]; do
    archives="$archives $1"
    shift
done
[ "$#" -gt 0 ] && shift
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
# shellcheck disable=SC2086
"$nm" -u $archives | awk '$1 == "U" { print $2 }' | sort -u >"$tmp/demandes"
: >"$tmp/fenetres"
for module in "$@"; do
    # Names without their version ("@@Qt_6"), as the archives ask for them.
    "$nm" -D --defined-only "$module" | awk 'NF >= 3 { sub(/@.*/, "", $3); print $3 }' >>"$tmp/fenetres"
done
sort -u -o "$tmp/fenetres" "$tmp/fenetres"
[ -s "$tmp/demandes" ] || { echo "no symbol read from$archives"; exit 1; }
[ -s "$tmp/fenetres" ] || { echo "no symbol read from the window modules"; exit 1; }
comm -12 "$tmp/demandes" "$tmp/fenetres" >"$tmp/pris"
if [ -s "$tmp/pris" ]; then
    echo "The engine asks the window modules for:"
    c++filt <"$tmp/pris"
    exit 1
fi
echo "$(wc -l <"$tmp/demandes") symbols asked for by the engine, none of a window module."
