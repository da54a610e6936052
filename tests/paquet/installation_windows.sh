#!/bin/sh
# The Windows installer under Wine, as a user of an office runs it: installs silently, starts the
# installed Korvani.exe with its settings in the registry (the mailbox folder, a known user), sees it
# mark its user connected in the mailbox's directory and copy a message of its inbox to the program
# folder, then uninstalls silently and sees the program gone and the user's data left.
#   installation_windows.sh <Korvani-x.y.z-setup.exe> <Wine prefix>
set -eu
INSTALLEUR=$1
export WINEPREFIX=$2
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
[ -n "${DISPLAY:-}" ] || { echo "Il faut un écran X (DISPLAY)"; exit 1; }
UTILISATEUR=$(id -un)
DOSSIER="$WINEPREFIX/drive_c/users/$UTILISATEUR/AppData/Local/Programs/Korvani"
DOSSIER_WIN="C:\\users\\$UTILISATEUR\\AppData\\Local\\Programs\\Korvani"
CLE="HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Korvani"
RUN_HKCU="HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run"
TMP=$(mktemp -d)
programme=""
fin() {
    [ -n "$programme" ] && kill "$programme" 2>/dev/null || true
    wine reg delete "HKLM\\Software\\TAV Soft" /f >/dev/null 2>&1 || true
    wine reg delete "HKCU\\Software\\TAV Soft" /f >/dev/null 2>&1 || true
    wine reg delete "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Run" /v Korvani /f >/dev/null 2>&1 || true
    wine reg delete "$RUN_HKCU" /v Korvani /f >/dev/null 2>&1 || true
    rm -rf "$TMP"
}
trap fin EXIT
echec() { printf 'ÉCHEC : %s\n' "$*"; exit 1; }
# attend <secondes> <commande>...: true as soon as the command is, false after that long.
attend() {
    n=$(( $1 * 4 )); shift
    while [ "$n" -gt 0 ]; do
        "$@" && return 0
        sleep 0.25
        n=$(( n - 1 ))
    done
    return 1
}

wine "$INSTALLEUR" /S
attend 60 test -f "$DOSSIER/Korvani.exe" || echec "Korvani.exe n'est pas installé dans $DOSSIER"
for f in Ovalix.exe korvani_son.dll korvani_impression.dll korvani_ical.dll Qt6Core.dll platforms/qwindows.dll \
    translations/qtbase_fr.qm "Désinstaller Korvani.exe"; do
    [ -f "$DOSSIER/$f" ] || echec "$f manque à l'installation"
done
wine reg query "$CLE" /v UninstallString | grep -q "Korvani.exe" || echec "pas d'entrée $CLE"
printf '%s\n' "installé dans $DOSSIER_WIN"

# The mailbox: its directory knows user AB, not connected (flag 0).
BOITE="$TMP/boite"
mkdir -p "$BOITE/AB"
BOITE_WIN="Z:$(echo "$BOITE" | tr / '\\')\\"
printf '[ (Korvani v1.0.0) Messagerie %s ]\r\nU=AB\t%s\t0\t\r\n' "$BOITE_WIN" "$UTILISATEUR" >"$BOITE/Utilisateurs.dat"

# The settings as the program keeps them; regedit reads a .reg file in UTF-16 with its BOM, and a
# value holding a tab as hex(1): bytes.
hex() { printf '%s' "$1" | iconv -f UTF-8 -t UTF-16LE | od -An -tx1 -v | tr -s ' \n' ',' | sed 's/^,//; s/,$/,00,00/'; }
echappe() { printf '%s' "$1" | sed 's/\\/\\\\/g'; }
{
    printf 'Windows Registry Editor Version 5.00\r\n\r\n'
    printf '[HKEY_LOCAL_MACHINE\\Software\\TAV Soft\\TAV Soft]\r\n'
    printf '"RépertoireMessagerie"="%s"\r\n' "$(echappe "$BOITE_WIN")"
    printf '"RépertoireMiseAJour"="-"\r\n\r\n'
    printf '[HKEY_LOCAL_MACHINE\\Software\\TAV Soft\\Korvani]\r\n'
    printf '"%s"="1.1.2027"\r\n' "$UTILISATEUR"
    printf '"Utilisateur 1"=hex(1):%s\r\n\r\n' "$(hex "$(printf 'AB\t%s' "$UTILISATEUR")")"
    printf '[HKEY_CURRENT_USER\\Software\\TAV Soft\\Korvani]\r\n'
    printf '"Afficher nouveau message"="Non"\r\n\r\n'
    printf '[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Run]\r\n'
    printf '"Korvani"="%s"\r\n' "$(echappe "$DOSSIER_WIN\\Korvani.exe")"
} | iconv -f UTF-8 -t UTF-16LE >"$TMP/corps.reg"
{ printf '\377\376'; cat "$TMP/corps.reg"; } >"$TMP/reglages.reg"
wine regedit /S "$(winepath -w "$TMP/reglages.reg")"
wine reg query "HKLM\\Software\\TAV Soft\\TAV Soft" /v "RépertoireMessagerie" >/dev/null || echec "le registre n'a pas pris les réglages"

# The installed program, as the Start menu starts it: from its folder, with no WINEPATH.
( cd "$DOSSIER" && exec env -u WINEPATH wine "$DOSSIER/Korvani.exe" -platform windows ) >"$TMP/korvani.log" 2>&1 &
programme=$!
connecte() { grep -q "$(printf 'U=AB\t%s\t-1\t' "$UTILISATEUR")" "$BOITE/Utilisateurs.dat"; }
attend 90 connecte || { cat "$TMP/korvani.log"; cat "$BOITE/Utilisateurs.dat"; echec "l'utilisateur AB n'est pas marqué connecté"; }
echo "AB marqué connecté (-1) dans l'annuaire"

printf '%36s01.01.27 08:00Essai\r\nBonjour de Wine\r\n' '' >"$BOITE/AB/\$IAB.001"
mv "$BOITE/AB/\$IAB.001" "$BOITE/AB/IAB.001"
attend 90 test -f "$DOSSIER/AB/IAB.001" || { ls -la "$DOSSIER" "$BOITE/AB"; echec "le message n'est pas copié dans $DOSSIER_WIN\\AB"; }
cmp -s "$BOITE/AB/IAB.001" "$DOSSIER/AB/IAB.001" || echec "la copie locale diffère du message"
printf '%s\n' "message copié dans $DOSSIER_WIN\\AB"

# The program ends as Windows asks a program to (its windows closed), then the uninstaller runs.
wine taskkill /IM Korvani.exe >/dev/null 2>&1 || true
attend 30 sh -c "! kill -0 $programme 2>/dev/null" || kill "$programme" 2>/dev/null || true
wait "$programme" 2>/dev/null || true
programme=""

# The start with the session as the program keeps it where HKLM is refused to the user: HKCU's Run key.
wine reg add "$RUN_HKCU" /v Korvani /d "$DOSSIER_WIN\\Korvani.exe" /f >/dev/null || echec "pas de valeur Korvani dans $RUN_HKCU"
wine "$DOSSIER/Désinstaller Korvani.exe" /S
attend 60 sh -c "[ ! -e '$DOSSIER/Korvani.exe' ] && [ ! -e '$DOSSIER/Désinstaller Korvani.exe' ]" || echec "le programme est toujours là"
for f in Ovalix.exe Qt6Core.dll korvani_son.dll platforms translations; do
    [ ! -e "$DOSSIER/$f" ] || echec "$f est resté après la désinstallation"
done
! wine reg query "$CLE" >/dev/null 2>&1 || echec "l'entrée $CLE est restée"
! wine reg query "$RUN_HKCU" /v Korvani >/dev/null 2>&1 || echec "la valeur Korvani de $RUN_HKCU est restée"
[ -f "$DOSSIER/AB/IAB.001" ] || echec "la désinstallation a emporté les données de l'utilisateur"
echo "désinstallé ; les données de l'utilisateur restent"
rm -rf "$DOSSIER"
