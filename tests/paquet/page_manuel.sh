#!/bin/sh
# The manual pages as groff reads them: not one warning of any kind (-ww), for print and for the
# terminal that man renders them on.
# page_manuel.sh <page>...
set -eu
[ "$#" -gt 0 ] || { echo "no page given"; exit 1; }
echec=0
for page in "$@"; do
    for sortie in ps utf8; do
        avertissements="$(groff -ww -z -man -T"$sortie" "$page" 2>&1)"
        if [ -n "$avertissements" ]; then
            printf '%s (-T%s):\n%s\n' "$page" "$sortie" "$avertissements"
            echec=1
        fi
    done
done
[ "$echec" -eq 0 ] && echo "groff: no warning in $*"
exit "$echec"
