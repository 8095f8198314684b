#!/usr/bin/env bash
# Reads the package's tables back with msiinfo, because wixl writes some of
# what it is given silently wrong (custom action types, sequence numbers) and
# build_msi.sh patches rows after it: the custom actions, where they run and
# on what condition, the launch conditions, the properties, the upgrade rows,
# where INSTALLDIR lies, and a File row for every file of the folder.
# Usage: check_msi_tables.sh MSI FOLDER VERSION PRODUCT_CODE
set -u
msi="$1" folder="$2" version="$3" product_code="$4"
. "$(dirname "$0")/../resources/binary_fields.sh"
upgrade_code="{D9914E55-BE0F-44A2-AAA4-FE62ABCC7898}"

# The rows of a table, sorted, without msiinfo's three header lines.
rows() { msiinfo export "$msi" "$1" | tail -n +4 | tr -d '\r' | LC_ALL=C sort; }
# The rows of a table whose first column is one of the names given.
rows_of() {
    local table="$1"
    shift
    rows "$table" | awk -F '\t' -v names="$*" 'BEGIN { n = split(names, list, " "); for (i = 1; i <= n; i++) want[list[i]] = 1 }
                                               $1 in want'
}
lines() { printf '%s\n' "$@" | LC_ALL=C sort; }
tab=$'\t'

# Type 18: run an executable that the package installs (Source: its File id).
# +1024 deferred (in the script, after the files are in place), +2048 as the
# installer itself rather than the user (no impersonation), +64 the exit code
# ignored, +256 in the rollback script only. Type 51: set a property (Source)
# to a formatted value; wixl adds 2048, which an immediate action ignores.
expect "custom actions" "$(rows CustomAction)" "$(lines \
    "ActivateEdition${tab}3090${tab}ActivateExe${tab}/activate [EDITION]${tab}" \
    "RestoreOnRemove${tab}3090${tab}ActivateExe${tab}/uninstall${tab}" \
    "RestoreOnRollback${tab}3410${tab}ActivateExe${tab}/restore${tab}" \
    "UseSavedEdition${tab}2099${tab}EDITION${tab}[SAVEDEDITION]${tab}" \
    "DefaultEdition${tab}2099${tab}EDITION${tab}VUZO04${tab}" \
    "RefuseBadEdition${tab}2099${tab}RefusedBecause${tab}EDITION must be DIRI02 or VUZO04.${tab}" \
    "RefuseWithoutMx${tab}2099${tab}RefusedBecause${tab}MX is not installed: there is no mosswin.ini in [WindowsFolder]. Install MX first.${tab}" \
    "ReinstallWhenInstalled${tab}2099${tab}REINSTALL${tab}ALL${tab}")"

# The edition and the reasons for a refusal are worked out in both sequences,
# as AppSearch and LaunchConditions run in both; the activation runs at every
# installation but a removal (the install command is also the switch and the
# mend), its rollback only at the first installation, so that a failed
# re-activation never takes MX back to its own files. An installation of the
# installed product is made a reinstallation: without it Windows would run
# the activation but write no registry value, keeping the saved edition.
# (Wine reinstalls anyway, so only these rows show it.)
edition_rows=(
    "UseSavedEdition${tab}EDITION=\"LAST\" AND SAVEDEDITION${tab}51"
    "DefaultEdition${tab}EDITION=\"LAST\"${tab}52"
    "RefuseBadEdition${tab}NOT REMOVE AND NOT (EDITION~=\"DIRI02\" OR EDITION~=\"VUZO04\")${tab}53"
    "RefuseWithoutMx${tab}NOT REMOVE AND NOT MOSSWININI${tab}54"
    "ReinstallWhenInstalled${tab}Installed AND NOT REMOVE AND NOT REINSTALL${tab}110")
edition_actions="UseSavedEdition DefaultEdition RefuseBadEdition RefuseWithoutMx ReinstallWhenInstalled"
expect "our rows of the user interface sequence" "$(rows_of InstallUISequence $edition_actions)" \
    "$(lines "${edition_rows[@]}")"
expect "our rows of the execute sequence" \
    "$(rows_of InstallExecuteSequence $edition_actions RestoreOnRemove RestoreOnRollback ActivateEdition)" "$(lines \
    "${edition_rows[@]}" \
    "ActivateEdition${tab}NOT REMOVE${tab}4002" \
    "RestoreOnRemove${tab}REMOVE~=\"ALL\" AND NOT UPGRADINGPRODUCTCODE${tab}3490" \
    "RestoreOnRollback${tab}NOT Installed${tab}4001")"

# Order: a deferred action lies between InstallInitialize and InstallFinalize;
# the restore runs before the files go, the activation after they are in
# place, and the rollback action comes before the action it undoes (Windows
# runs the rollback script backwards).
sequence() { rows InstallExecuteSequence | awk -F '\t' -v a="$1" '$1 == a { print $3 }'; }
before() {
    local first second
    first="$(sequence "$1")" second="$(sequence "$2")"
    check "$1 ($first) comes before $2 ($second)" test -n "$first" -a -n "$second" -a "${first:-0}" -lt "${second:-0}"
}
before InstallInitialize RestoreOnRemove
before RestoreOnRemove RemoveFiles
before InstallFiles RestoreOnRollback
before RestoreOnRollback ActivateEdition
before ActivateEdition InstallFinalize
# The edition is saved for repairs only once it is activated.
before ActivateEdition WriteRegistryValues
# The older version goes before this one installs (and before its actions).
before InstallValidate RemoveExistingProducts
before RemoveExistingProducts InstallInitialize
before AppSearch LaunchConditions
# The saved edition and mosswin.ini are searched for before the edition and
# the reasons are worked out, and those before the launch condition reads them.
before AppSearch UseSavedEdition
before UseSavedEdition DefaultEdition
before DefaultEdition RefuseBadEdition
before RefuseWithoutMx LaunchConditions
before ReinstallWhenInstalled CostFinalize

# One launch condition for both reasons, with the reason as its message.
expect "launch conditions" "$(rows LaunchCondition)" "$(lines \
    "NOT RefusedBecause${tab}[RefusedBecause]" \
    "NOT WIX_DOWNGRADE_DETECTED${tab}A newer version of the Corvane MX Customisation is already installed.")"

# No ARPNOREPAIR: a repair activates the edition installed last. LAST stands
# for an EDITION not given (an empty one is refused).
expect "properties" "$(rows_of Property ALLUSERS EDITION ROOTDRIVE ARPNOMODIFY ARPNOREPAIR ProductCode ProductVersion \
                                       UpgradeCode SecureCustomProperties)" "$(lines \
    "ALLUSERS${tab}1" "EDITION${tab}LAST" "ROOTDRIVE${tab}C:\\" "ARPNOMODIFY${tab}1" \
    "ProductCode${tab}$product_code" "ProductVersion${tab}$version" "UpgradeCode${tab}$upgrade_code" \
    "SecureCustomProperties${tab}WIX_DOWNGRADE_DETECTED;WIX_UPGRADE_DETECTED;EDITION;INSTALLDIR")"

# Every older version is upgraded (VersionMax exclusive); a newer one is only
# detected, which the downgrade launch condition refuses.
expect "upgrade rows" "$(rows Upgrade)" "$(lines \
    "$upgrade_code${tab}${tab}$version${tab}${tab}1${tab}${tab}WIX_UPGRADE_DETECTED" \
    "$upgrade_code${tab}$version${tab}${tab}${tab}2${tab}${tab}WIX_DOWNGRADE_DETECTED")"

expect "INSTALLDIR and its parents" "$(rows_of Directory INSTALLDIR CorvaneFolder ProgramFiles64Folder)" "$(lines \
    "INSTALLDIR${tab}CorvaneFolder${tab}MX Customisation" "CorvaneFolder${tab}ProgramFiles64Folder${tab}Corvane" \
    "ProgramFiles64Folder${tab}TARGETDIR${tab}.")"
# INSTALLDIR and the edition are saved in the 64-bit registry (RegLocator type
# 2 raw + 16 64-bit) and read back by a repair and by the next version.
expect "saved INSTALLDIR and edition" "$(rows Registry | cut -f 2-)" "$(lines \
    "2${tab}Software\\Corvane\\MX Customisation${tab}InstallDir${tab}[INSTALLDIR]${tab}MainExe" \
    "2${tab}Software\\Corvane\\MX Customisation${tab}Edition${tab}[EDITION]${tab}MainExe")"
expect "registry searches" "$(rows RegLocator)" "$(lines \
    "SavedInstallDir${tab}2${tab}Software\\Corvane\\MX Customisation${tab}InstallDir${tab}18" \
    "SavedEdition${tab}2${tab}Software\\Corvane\\MX Customisation${tab}Edition${tab}18")"
# mosswin.ini in the Windows folder itself (depth 0), by its name only; rows
# that build_msi.sh adds, wixl having no file search.
expect "file search" "$(rows DrLocator)" "MosswinIni${tab}${tab}[WindowsFolder]${tab}0"
expect "file signature" "$(rows Signature)" "MosswinIni${tab}mosswin.ini${tab}${tab}${tab}${tab}${tab}${tab}${tab}"
expect "AppSearch" "$(rows AppSearch)" "$(lines \
    "INSTALLDIR${tab}SavedInstallDir" "SAVEDEDITION${tab}SavedEdition" "MOSSWININI${tab}MosswinIni")"

expect "template (64-bit package)" "$(msiinfo suminfo "$msi" | sed -n 's/^Template: //p')" "x64;1033"
# The programs by the ids the custom actions name, and every other file of the folder.
expect "program files" "$(rows_of File ActivateExe ActivateCom | cut -f 1-3)" "$(lines \
    "ActivateCom${tab}ConsoleTwin${tab}ActivateCustomisation.com" \
    "ActivateExe${tab}MainExe${tab}ActivateCustomisation.exe")"
expect "files in the package" "$(rows File | cut -f 3 | LC_ALL=C sort)" \
    "$(cd "$folder" && find . -type f -printf '%f\n' | LC_ALL=C sort)"
expect "empty folders created" "$(rows CreateFolder | wc -l)" "$(cd "$folder" && find . -type d -empty | wc -l)"
expect "components that are not 64-bit" "$(rows Component | awk -F '\t' '$4 != 256')" ""

finish
