#!/usr/bin/env bash
# Checks a built Welcome.exe: a windowed program that statically imports only DLLs on Windows' list of
# known DLLs, which Windows always loads from its own folder (a DLL of any other name placed beside the
# launcher, on a disc copied to a download folder, would be loaded before the launcher could stop it),
# with no compiler runtime DLL beside it, that hands Windows its text in UTF-16, whose manifest makes
# it aware of the display's density and whose icon has the sizes Windows asks for, within a size bound.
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

# Every path, command line and text goes to Windows in UTF-16: no 8-bit import of the file, shell,
# process, window or message-box calls, which would pass only what the system's code page can hold.
# The 32-bit compiler runtime's start code asks for its own DLL by a fixed ASCII name
# (GetModuleHandleA, LoadLibraryA) and reads the start-up information (GetStartupInfoA): those pass.
families='^(CreateFile|GetFileAttributes(Ex)?|FindFirstFile(Ex)?|FindNextFile|GetModuleFileName|GetFullPathName|GetLongPathName|GetShortPathName|GetSystemDirectory|GetWindowsDirectory|LoadLibraryEx|GetModuleHandleEx|SetDllDirectory|ShellExecute(Ex)?|CommandLineToArgv|CreateProcess|WinExec|GetCommandLine|CreateMutex(Ex)?|OpenMutex|CreateWindowEx|RegisterClass(Ex)?|DefWindowProc|CallWindowProc|SetWindowText|GetWindowText(Length)?|FindWindow(Ex)?|SendMessage|PostMessage|GetMessage|PeekMessage|DispatchMessage|SetWindowLong(Ptr)?|GetWindowLong(Ptr)?|LoadIcon|LoadCursor|LoadImage|SetProp|GetProp|RemoveProp|FormatMessage|MessageBox(Ex|Indirect)?)A$'
narrow=$(awk '/^[[:space:]]+[0-9a-f]+[[:space:]]+[0-9]+[[:space:]]+[A-Za-z_]/ {print $NF}' <<<"$headers" |
  grep -E "$families" || true)
if [ -z "$narrow" ]; then echo "ok no 8-bit file, shell, process, window or message-box import"; else
  echo "FAIL 8-bit imports: $(tr '\n' ' ' <<<"$narrow")"; status=1; fi

# Drawn at the display's density, not stretched: per monitor where Windows has it, else at the
# system's density (older systems read only the first element).
facts=$(python3 "$(dirname "$0")/../../kit/pe_facts.py" "$exe")
aware=$(sed -n 's/^manifest_dpiAware //p' <<<"$facts")
awareness=$(sed -n 's/^manifest_dpiAwareness //p' <<<"$facts")
if [ "$aware" = true ] && [ "$awareness" = "PerMonitorV2, System" ]; then
  echo "ok the manifest declares it aware of the display's density ($awareness; $aware before Windows 10)"
else
  echo "FAIL the manifest's density awareness is \"$awareness\" / \"$aware\", expected \"PerMonitorV2, System\" / \"true\""
  status=1
fi

# The icon has a picture for the caption and the task bar at 100 %, 150 % and 200 % (16, 24, 32; 32,
# 48, 64) and one for the shell's large views.
icons=$(sed -n 's/^icon_sizes //p' <<<"$facts")
if [ "$icons" = "16 24 32 48 64 256" ]; then echo "ok the icon has pictures of $icons pixels"; else
  echo "FAIL the icon's pictures are \"$icons\" pixels wide, expected 16 24 32 48 64 256"; status=1; fi

size=$(stat -c %s "$exe")
if [ "$size" -le "$max" ]; then echo "ok $size bytes (bound $max)"; else
  echo "FAIL $size bytes, over the bound of $max"; status=1; fi
exit $status
