; The Windows installer of Korvani: for the user alone, into a folder of the user's own (no
; administrator rights; the program, its data and its self-update live there), a Start-menu
; shortcut and an entry among the installed programs. /S installs and uninstalls silently.
; makensis -DVERSION=<x.y.z> -DSOURCE=<deployed build folder> -DSORTIE=<setup.exe>
Target amd64-unicode
Unicode true
; zlib: a few seconds to make, where LZMA takes minutes for a few megabytes less.
SetCompressor /SOLID zlib

!define CLE_DESINSTALLATION "Software\Microsoft\Windows\CurrentVersion\Uninstall\Korvani"
!define DESINSTALLEUR "Désinstaller Korvani.exe"

Name "Korvani ${VERSION}"
OutFile "${SORTIE}"
Icon "${SOURCE}\korvani.ico"
UninstallIcon "${SOURCE}\korvani.ico"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Korvani"
LoadLanguageFile "${NSISDIR}\Contrib\Language files\French.nlf"
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1036 "ProductName" "Korvani"
VIAddVersionKey /LANG=1036 "CompanyName" "TAV Soft"
VIAddVersionKey /LANG=1036 "FileDescription" "Installation de Korvani"
VIAddVersionKey /LANG=1036 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1036 "LegalCopyright" "Copyright TAV Soft"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section
    SetOutPath "$INSTDIR"
    File "${SOURCE}\Korvani.exe"
    File "${SOURCE}\Ovalix.exe"
    File "${SOURCE}\qt.conf"
    File "${SOURCE}\korvani_*.dll"
    File "${SOURCE}\Qt6Core.dll"
    File "${SOURCE}\Qt6Gui.dll"
    File "${SOURCE}\Qt6Widgets.dll"
    File "${SOURCE}\Qt6PrintSupport.dll"
    File "${SOURCE}\Qt6Network.dll"
    File "${SOURCE}\libstdc++-6.dll"
    File "${SOURCE}\libgcc_s_seh-1.dll"
    File "${SOURCE}\libwinpthread-1.dll"
    ; Each folder's own files: "File /r <folder>" would take every folder of that name below the build.
    !macro Dossier nom
        SetOutPath "$INSTDIR\${nom}"
        File "${SOURCE}\${nom}\*.*"
    !macroend
    !insertmacro Dossier platforms
    !insertmacro Dossier styles
    !insertmacro Dossier imageformats
    !insertmacro Dossier translations
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\${DESINSTALLEUR}"
    CreateShortCut "$SMPROGRAMS\Korvani.lnk" "$INSTDIR\Korvani.exe"
    WriteRegStr HKCU "${CLE_DESINSTALLATION}" "DisplayName" "Korvani"
    WriteRegStr HKCU "${CLE_DESINSTALLATION}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${CLE_DESINSTALLATION}" "Publisher" "TAV Soft"
    WriteRegStr HKCU "${CLE_DESINSTALLATION}" "DisplayIcon" "$INSTDIR\Korvani.exe"
    WriteRegStr HKCU "${CLE_DESINSTALLATION}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${CLE_DESINSTALLATION}" "UninstallString" '"$INSTDIR\${DESINSTALLEUR}"'
    WriteRegStr HKCU "${CLE_DESINSTALLATION}" "QuietUninstallString" '"$INSTDIR\${DESINSTALLEUR}" /S'
    WriteRegDWORD HKCU "${CLE_DESINSTALLATION}" "NoModify" 1
    WriteRegDWORD HKCU "${CLE_DESINSTALLATION}" "NoRepair" 1
SectionEnd

; What the installer put there, and nothing else: the program folder also holds the users' data
; (their local copies, archives, agenda), which stays, as the Debian package leaves it.
Section "Uninstall"
    Delete "$INSTDIR\Korvani.exe"
    Delete "$INSTDIR\Ovalix.exe"
    Delete "$INSTDIR\qt.conf"
    Delete "$INSTDIR\korvani_*.dll"
    Delete "$INSTDIR\Qt6*.dll"
    Delete "$INSTDIR\libstdc++-6.dll"
    Delete "$INSTDIR\libgcc_s_seh-1.dll"
    Delete "$INSTDIR\libwinpthread-1.dll"
    RMDir /r "$INSTDIR\platforms"
    RMDir /r "$INSTDIR\styles"
    RMDir /r "$INSTDIR\imageformats"
    RMDir /r "$INSTDIR\translations"
    Delete "$INSTDIR\${DESINSTALLEUR}"
    RMDir "$INSTDIR"
    Delete "$SMPROGRAMS\Korvani.lnk"
    DeleteRegKey HKCU "${CLE_DESINSTALLATION}"
    ; The start with the session that the program keeps in the user's own Run key where the machine's
    ; is refused to him: left there, Windows would start a program that is gone at each logon.
    DeleteRegValue HKCU "Software\Microsoft\Windows\CurrentVersion\Run" "Korvani"
SectionEnd
