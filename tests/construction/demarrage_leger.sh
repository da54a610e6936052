#!/bin/sh
# Fails when the program's file asks the system to load one of these libraries at its start: what
# they serve (printing, sound, pictures drawn from SVG, the network) is loaded at its first use.
# demarrage_leger.sh <readelf> <program> <library>...
set -eu
readelf="$1"
programme="$2"
shift 2
besoins="$("$readelf" -d "$programme" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')"
[ -n "$besoins" ] || { echo "no library read from $programme"; exit 1; }
echec=0
for bibliotheque in "$@"; do
    nom="$("$readelf" -d "$bibliotheque" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')"
    [ -n "$nom" ] || { echo "no name read from $bibliotheque"; exit 1; }
    if printf '%s\n' "$besoins" | grep -qxF "$nom"; then
        echo "$programme loads $nom at its start"
        echec=1
    fi
done
[ "$echec" -eq 0 ] && echo "$(printf '%s\n' "$besoins" | wc -l) libraries loaded at the start, none of: $*"
exit "$echec"
