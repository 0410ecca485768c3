#!/usr/bin/env bash
# Checks a built Welcome.exe: a windowed program that statically imports only DLLs on Windows' list of
# known DLLs, which Windows always loads from its own folder (a DLL of any other name placed beside the
# launcher, on a disc copied to a download folder, would be loaded before the launcher could stop it),
# with no compiler runtime DLL beside it, within a size bound.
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

known='^(ADVAPI32|COMDLG32|GDI32|IMAGEHLP|IMM32|KERNEL32|MSVCRT|NORMALIZ|OLE32|OLEAUT32|PSAPI|RPCRT4|SETUPAPI|SHELL32|SHLWAPI|USER32|WLDAP32|WS2_32)\.DLL$'
while read -r dll; do
  if grep -Eq "$known" <<<"${dll^^}"; then echo "ok imports $dll, a known DLL"; else
    echo "FAIL imports $dll, which is not one of Windows' known DLLs"; status=1; fi
done < <(awk '/DLL Name:/ {print $3}' <<<"$headers")

size=$(stat -c %s "$exe")
if [ "$size" -le "$max" ]; then echo "ok $size bytes (bound $max)"; else
  echo "FAIL $size bytes, over the bound of $max"; status=1; fi
exit $status
