#!/usr/bin/env bash
# Checks what a Windows DLL exports and imports, as its headers record it: exactly the given
# export names, with --aliases all at one address, and imports from Windows' own system libraries
# only.
#   tests/dll-linkage-test.sh OBJDUMP LIBRARY.dll [--aliases] EXPORT...
set -euo pipefail

objdump=$1
library=$2
shift 2
aliases=false
if [ "${1:-}" = --aliases ]; then
    aliases=true
    shift
fi
headers=$("$objdump" -p "$library")

# Libraries that every 64-bit Windows from 7 on has in System32.
system_libraries=(advapi32 comdlg32 dxgi gdi32 imm32 kernel32 msvcrt ole32 oleaut32 shell32 shlwapi
                  user32 version wininet winmm ws2_32 wsock32)
failed=0

exports=$(sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$headers" | awk '/^\t\[/ { print $3 }' | sort)
expected=$(printf '%s\n' "$@" | sort)
if [ "$exports" != "$expected" ]; then
    echo "exports: $(echo $exports), expected: $(echo $expected)"
    failed=1
fi

addresses=$(sed -n '/^Export Address Table --/,/^$/p' <<<"$headers" | sed -n 's/.*\] \([0-9a-f]*\) Export RVA$/\1/p' | sort -u)
if $aliases && { [ "$(wc -l <<<"$addresses")" -ne 1 ] || [ -z "$addresses" ]; }; then
    echo "the exports are not one function: $(echo $addresses)"
    failed=1
fi

imports=$(awk '/DLL Name:/ { print tolower($3) }' <<<"$headers" | sed 's/\.dll$//')
[ -n "$imports" ] || { echo "no imports found"; failed=1; }
for name in $imports; do
    if [[ " ${system_libraries[*]} " != *" $name "* ]]; then
        echo "imports $name.dll, which Windows does not ship"
        failed=1
    fi
done

exit "$failed"
