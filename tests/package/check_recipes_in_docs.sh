#!/usr/bin/env bash
# The administrators' recipes are files (packaging/recipes) that package_tests
# runs; the README and the help page show them to paste. Checks that each
# recipe appears there exactly, as a fenced block of the README and as a
# <pre> block of the help page, and that every cmd or PowerShell block of the
# README's Deployment section is a recipe, so that no command there goes
# untested.
# Usage: check_recipes_in_docs.sh RECIPES README HELP_PAGE
set -u
recipes="$1" readme="$2" help_page="$3"
. "$(dirname "$0")/../resources/binary_fields.sh"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/readme" "$work/help" "$work/deployment"

# Fenced blocks of the README, one file each; those of the Deployment section
# that are tagged bat or powershell also go to deployment/.
awk -v out="$work" '
    /^## / { deployment = ($0 == "## Deployment") }
    /^```/ {
        if (!inside) { inside = 1; n++; tagged = deployment && ($0 == "```bat" || $0 == "```powershell"); next }
        inside = 0; next
    }
    inside { print > (out "/readme/" n); if (tagged) print > (out "/deployment/" n) }
' "$readme"

# <pre> blocks of the help page, without the tags and with HTML's escapes undone.
awk -v out="$work/help" '
    !inside && /<pre>/ { inside = 1; n++; sub(/.*<pre>/, "") }
    inside {
        last = sub(/<\/pre>.*/, "")
        gsub(/&lt;/, "<"); gsub(/&gt;/, ">"); gsub(/&quot;/, "\""); gsub(/&amp;/, "\\&")
        print > (out "/" n)
        if (last) inside = 0
    }
' "$help_page"

# shown_in FOLDER RECIPE: some block in FOLDER is the recipe, byte for byte.
shown_in() {
    local block
    for block in "$1"/*; do
        [ -f "$block" ] && cmp -s "$block" "$2" && return 0
    done
    return 1
}

for recipe in "$recipes"/*; do
    name="$(basename "$recipe")"
    check "$name is a block of the README" shown_in "$work/readme" "$recipe"
    check "$name is a <pre> block of $(basename "$help_page")" shown_in "$work/help" "$recipe"
done
for block in "$work"/deployment/*; do
    [ -f "$block" ] || continue
    check "the README's Deployment block starting '$(head -n 1 "$block")' is a recipe the tests run" \
        shown_in "$recipes" "$block"
done
check "the README's Deployment section shows recipes" test -n "$(ls "$work/deployment")"
finish
