#!/bin/sh
# The package of this build as Debian's own tools see it: lintian says no error and no warning, and
# `man korvani` on its tree shows the French page, `man -L en korvani` the English one.
# lintian.sh <cpack> <CPackConfig.cmake>; ends with 77 (skipped) where lintian is not installed.
set -eu
command -v lintian >/dev/null || { echo "lintian is not installed"; exit 77; }
dossier="$(mktemp -d)"
trap 'rm -rf "$dossier"' EXIT
"$1" --config "$2" -G DEB -B "$dossier/paquet" >"$dossier/cpack.txt" 2>&1 || { cat "$dossier/cpack.txt"; exit 1; }
set -- "$dossier"/paquet/korvani_*.deb
[ -f "$1" ] || { cat "$dossier/cpack.txt"; echo "no package made"; exit 1; }

echec=0
# Its exit code follows its own severities; E: and W: lines are what this package must not have.
lintian "$1" >"$dossier/lintian.txt" 2>&1 || true
cat "$dossier/lintian.txt"
if grep -q '^[EW]: ' "$dossier/lintian.txt"; then
    echo "lintian: errors or warnings on $(basename "$1")"
    echec=1
fi

dpkg-deb --extract "$1" "$dossier/racine"
for page in "fr:korvani - messagerie partagée, agenda et programmateur" "en:korvani - shared mailbox, agenda and scheduler"; do
    langue="${page%%:*}"
    MANPATH="$dossier/racine/usr/share/man" MANWIDTH=200 LANG=C.UTF-8 \
        man --warnings -E UTF-8 -L "$langue" korvani >"$dossier/page.txt" 2>"$dossier/avertissements.txt" || true
    if ! grep -qF "${page#*:}" "$dossier/page.txt" || [ -s "$dossier/avertissements.txt" ]; then
        echo "man -L $langue korvani:"
        cat "$dossier/avertissements.txt" "$dossier/page.txt"
        echec=1
    fi
done
[ "$echec" -eq 0 ] && echo "lintian: no error, no warning; man korvani shows both pages"
exit "$echec"
