#!/usr/bin/env bash
# The help pages' check must fail on the faults a translation or an edit brings in: each case
# spoils a copy of the English page in one way and expects the check to say what is wrong.
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$root/help.html" "$work/help.html"

# name | sed program applied to help.en.html | what the check must print ("" = nothing wrong)
cases=(
    'the page as it is||'
    'a section whose id was lost|s/<h3 id="export">/<h3>/|href="#export" has no element with that id'
    'an element closed out of order|0,/<\/li>/s/<\/li>//|closes <li> opened at'
    'an element never closed|s/<\/body>//|<body> opened at'
    'no language|s/ lang="en"//|expected lang="en"'
    'an id given twice|s/<h2>Settings<\/h2>/<h2 id="history">Settings<\/h2>/|id "history" appears more than once'
    'a heading left out|/<h3>Starting automatically<\/h3>/d|its shape differ'
    'a table row left out|/<td>Help<\/td>/d|its shape differ'
    'a command example translated|s/language = en/language = english/|its pre differ'
    'a picture that is not there|s/<\/h1>/<\/h1><img src="img\/absent.png" alt="">/|"img/absent.png" does not exist'
)
failures=0
for entry in "${cases[@]}"; do
    IFS='|' read -r name program expected <<<"$entry"
    sed -e "$program" "$root/help.en.html" >"$work/help.en.html"
    output="$("$root/tools/check-help-pages" "$work/help.html:ja" "$work/help.en.html:en")"
    status=$?
    if [ -z "$expected" ]; then
        [ $status -eq 0 ] && [ -z "$output" ] && continue
    elif [ $status -eq 1 ] && grep -qF -- "$expected" <<<"$output"; then
        continue
    fi
    echo "FAILED: $name: exit $status, expected to print \"$expected\"; printed:"
    echo "$output"
    failures=$((failures + 1))
done
[ $failures -eq 0 ] && echo "all ${#cases[@]} cases behave"
exit $((failures > 0))
