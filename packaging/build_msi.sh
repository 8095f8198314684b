#!/usr/bin/env bash
# Builds the Windows Installer package from a staged folder (the program, its
# console twin, the help folder and the payload, as users receive them) with
# wixl, then patches with msibuild what wixl 0.101 cannot write.
# Usage: build_msi.sh FOLDER OUTPUT_MSI VERSION PRODUCT_CODE
set -euo pipefail
folder="$1" output="$2" version="$3" product_code="$4"
here="$(cd "$(dirname "$0")" && pwd)"
work="$output.wxs.d"
rm -rf "$work" "$output"
mkdir -p "$work"

for program in ActivateCustomisation.exe ActivateCustomisation.com; do
    [ -f "$folder/$program" ] || { echo "build_msi.sh: $folder/$program is missing" >&2; exit 1; }
done

# Every file but the two programs, which product.wxs names itself so that the
# custom actions can run the installed .exe by its File id. wixl-heat's ids
# are hashes of the paths, so they stay the same from one build to the next.
(cd "$folder" && find . -type f ! -path ./ActivateCustomisation.exe ! -path ./ActivateCustomisation.com |
    sed 's|^\./||' | LC_ALL=C sort) |
    wixl-heat --directory-ref INSTALLDIR --component-group PayloadFiles --var var.SourceDir -p '' --win64 \
        >"$work/payload.wxs"

# Empty folders (CVN_macros\<edition> in the demo payload): wixl-heat sees
# files only, so each gets a component that creates it. Ids and component
# GUIDs are made from the folder's path, so that they too stay the same.
xml_text() { sed 's/&/\&amp;/g; s/</\&lt;/g; s/>/\&gt;/g; s/"/\&quot;/g'; }
hash_of() { printf '%s' "$1" | md5sum | cut -c1-32 | tr a-f A-F; }
{
    printf '<?xml version="1.0" encoding="utf-8"?>\n'
    printf '<Wix xmlns="http://schemas.microsoft.com/wix/2006/wi">\n  <Fragment>\n'
    refs=""
    while IFS= read -r -d '' path; do
        relative="${path#./}"
        printf '    <DirectoryRef Id="INSTALLDIR">\n'
        prefix="" depth=0
        IFS='/' read -r -a parts <<<"$relative"
        for part in "${parts[@]}"; do
            prefix="$prefix/$part"
            printf '      <Directory Id="emp%s" Name="%s">\n' "$(hash_of "$relative|$prefix")" \
                "$(printf '%s' "$part" | xml_text)"
            depth=$((depth + 1))
        done
        id="$(hash_of "$relative")"
        guid="${id:0:8}-${id:8:4}-${id:12:4}-${id:16:4}-${id:20:12}"
        printf '        <Component Id="cmpEmpty%s" Guid="{%s}" Win64="yes"><CreateFolder/></Component>\n' "$id" "$guid"
        for _ in $(seq "$depth"); do printf '      </Directory>\n'; done
        printf '    </DirectoryRef>\n'
        refs="$refs      <ComponentRef Id=\"cmpEmpty$id\"/>\n"
    done < <(cd "$folder" && find . -mindepth 1 -type d -empty -print0 | LC_ALL=C sort -z)
    printf '    <ComponentGroup Id="EmptyFolders">\n%b    </ComponentGroup>\n' "$refs"
    printf '  </Fragment>\n</Wix>\n'
} >"$work/empty_folders.wxs"

# wixl finds the sources only by a relative path.
(cd "$(dirname "$folder")" &&
    wixl -a x64 -D SourceDir="$(basename "$folder")" -D Win64=yes -D Version="$version" \
         -D ProductCode="$product_code" -o "$output" "$here/product.wxs" "$work/payload.wxs" "$work/empty_folders.wxs")

# wixl writes Execute="rollback" as an immediate action (type 2130): the type
# it should have is 18 (exe from an installed file) + 64 (exit code ignored)
# + 256 + 1024 (rollback script) + 2048 (no impersonation).
msibuild "$output" -q "UPDATE CustomAction SET Type=3410 WHERE Action='RestoreOnRollback'"
# wixl writes SecureCustomProperties itself (its upgrade properties) and fails
# when the source names it too. EDITION and INSTALLDIR must be among them for a
# managed installation to pass them from the command line to the server side.
msibuild "$output" -q "UPDATE Property SET Value='WIX_DOWNGRADE_DETECTED;WIX_UPGRADE_DETECTED;EDITION;INSTALLDIR' WHERE Property='SecureCustomProperties'"
# wixl cannot write a file search. AppSearch sets MOSSWININI to the path of
# mosswin.ini in the Windows folder (DrLocator: that folder, no subfolders;
# Signature: the file name only), and leaves it unset when MX is not installed.
msibuild "$output" -q "CREATE TABLE \`DrLocator\` (\`Signature_\` CHAR(72) NOT NULL, \`Parent\` CHAR(72), \`Path\` CHAR(255), \`Depth\` SHORT PRIMARY KEY \`Signature_\`, \`Parent\`, \`Path\`)"
msibuild "$output" -q "INSERT INTO \`DrLocator\` (\`Signature_\`, \`Path\`, \`Depth\`) VALUES ('MosswinIni', '[WindowsFolder]', 0)"
msibuild "$output" -q "INSERT INTO \`Signature\` (\`Signature\`, \`FileName\`) VALUES ('MosswinIni', 'mosswin.ini')"
msibuild "$output" -q "INSERT INTO \`AppSearch\` (\`Property\`, \`Signature_\`) VALUES ('MOSSWININI', 'MosswinIni')"
rm -rf "$work"
