#!/usr/bin/env bash
# Checks a built Welcome.exe: a windowed program that imports only DLLs every Windows system has, with
# no compiler runtime DLL beside it, within a size bound.
#   check_exe.sh <objdump> <exe> <max bytes>
set -euo pipefail
objdump=$1
exe=$2
max=$3

[ -f "$exe" ] || { echo "FAIL $exe is missing" >&2; exit 1; }
headers=$("$objdump" -p "$exe")
status=0

subsystem=$(awk '/^Subsystem/ {print $2}' <<<"$headers")
if [ "$subsystem" = "00000002" ]; then echo "ok windowed program (subsystem 2)"; else
  echo "FAIL subsystem $subsystem, expected 2 (windows)"; status=1; fi

allowed='^(KERNEL32|USER32|GDI32|ADVAPI32|SHELL32|OLE32|OLEAUT32|WININET|MSVCRT|COMCTL32)\.DLL$'
while read -r dll; do
  if grep -Eq "$allowed" <<<"${dll^^}"; then echo "ok imports $dll"; else
    echo "FAIL imports $dll, which is not a Windows system DLL"; status=1; fi
done < <(awk '/DLL Name:/ {print $3}' <<<"$headers")

size=$(stat -c %s "$exe")
if [ "$size" -le "$max" ]; then echo "ok $size bytes (bound $max)"; else
  echo "FAIL $size bytes, over the bound of $max"; status=1; fi
exit $status
