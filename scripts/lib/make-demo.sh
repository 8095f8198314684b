#!/usr/bin/env bash
# Lays out a demo MX installation afresh in the Wine prefix WINEPREFIX, with the
# program and its payload for both editions in "C:\Corvane MX Customisation".
# Usage: make-demo.sh BUILD   (BUILD holds both programs and the help)
set -euo pipefail
build="$1"
c="$WINEPREFIX/drive_c"
mx="$c/MX"
payload="$c/Corvane MX Customisation"

rm -rf "$mx" "$payload" "$c/windows/mosswin.ini" "$c/windows/mosswin.ini_cvcust"

file() {  # file PATH TEXT: a small file with CR LF line ends
    mkdir -p "$(dirname "$1")"
    printf '%s\r\n' "$2" >"$1"
}

# MX as installed, with its own files (the ones activation backs up).
mkdir -p "$mx/Exec" "$mx/AU_styles/Austroads" "$mx/Bitmaps" "$mx/Projects"
file "$mx/Public Styles/MXRoad.pss" "MX's own road styles"
file "$mx/Public Styles/MXRoad.fns" "MX's own feature names"
file "$mx/Sys/defmods.txt" "MX's own defaults"
for ext in mnu mns mnr mnc; do file "$mx/MXChangeAutoCAD/mxacchange16.$ext" "MX's own AutoCAD menu ($ext)"; done

# The customisation payload for both editions: the demo payload that the
# package also takes when no other is named (Wine finds CVN_Styles under the
# spelling CVN_styles too, as Windows does). .gitkeep only keeps its empty
# folders in git.
mkdir -p "$payload"
cp -R "$(dirname "$0")/../../packaging/demo-payload/." "$payload/"
find "$payload" -name .gitkeep -type f -delete
cp "$build/ActivateCustomisation.exe" "$build/ActivateCustomisation.com" "$payload/"
if [ -d "$build/CV_MX_Customisation_Help" ]; then
    cp -r "$build/CV_MX_Customisation_Help" "$payload/"
fi

# MX's own profile, as MX installed it: no customisation active yet.
mkdir -p "$mx/Private/Styles" "$mx/Private/Macros"
cat <<'INI' | sed 's/$/\r/' >"$c/windows/mosswin.ini"
[LICINFO]
Version =MX 2004 (5.0.1 demo)
[DIRECTORIES]
MossExec=C:\MX\Exec\
MossSys=C:\MX\Sys\
[METRIC LOCATIONS]
PublicStyles=C:\MX\Public Styles\
PrivateStyles=C:\MX\Private\Styles
PrivateMacros=C:\MX\Private\Macros
ProjectStyles=C:\MX\Projects
[MXAcChange16]
MODELTABLE=C:\MX\Tables\default.mbl
INI
printf '%s\n' "$payload/ActivateCustomisation.exe"
