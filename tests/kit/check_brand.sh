#!/usr/bin/env bash
# Brands a Welcome.exe as a disc author would (an icon of their own drawn as the project draws its
# own, PNG picture at 256 pixels included, and every version string), then checks the branded copy:
# its strings and numbers, its icon (the very pictures of the author's file), the exe checks every
# launcher passes, the same bytes from a second run, a signature made on it that verifies, a signed
# input refused, bad inputs refused with no output file; given a Windows build folder and its Wine
# loader, the Wine suite's window group on the branded copy.
#   check_brand.sh WELCOME-BRAND EXE OBJDUMP [WINDOWS-BUILD-FOLDER WINE-LOADER]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
brand=$(realpath "$1")
exe=$(realpath "$2")
objdump=$3
windows_build=${4:+$(realpath "$4")}
wine_loader=${5:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
pass() { echo "ok   $*"; }
fail() { echo "FAIL $*"; status=1; }
expect() {  # expect WHAT ACTUAL EXPECTED
  if [ "$2" = "$3" ]; then pass "$1: $2"; else fail "$1: \"$2\", expected \"$3\""; fi
}

# The author's icon: their own picture, at the sizes the guide asks for, the largest kept as PNG.
cat >"$work/acme.svg" <<'SVG'
<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">
  <rect x="4" y="4" width="56" height="56" rx="12" fill="#e8590c"/>
  <path d="M16 48 L32 14 L48 48 Z" fill="#fff"/>
</svg>
SVG
pngs=()
for size in 16 24 32 48 64; do
  rsvg-convert --width=$size --height=$size --output="$work/$size.png" "$work/acme.svg"
  pngs+=("$work/$size.png")
done
rsvg-convert --width=256 --height=256 --output="$work/256.png" "$work/acme.svg"
icotool --create --output="$work/acme.ico" "${pngs[@]}" --raw="$work/256.png"

options=(--icon "$work/acme.ico" --product-name "AcmePaint 5" --description "AcmePaint 5 installation disc"
  --company "Acme Software Ltd." --copyright "Copyright © 2027 Acme Software Ltd."
  --product-version 5.2 --file-version 5.2.1.7)
"$brand" "${options[@]}" "$exe" "$work/Welcome.exe" || { echo "FAIL welcome-brand on $exe"; exit 1; }
"$brand" "${options[@]}" "$exe" "$work/again.exe"
cmp -s "$work/Welcome.exe" "$work/again.exe" && pass "the same inputs give the same bytes" ||
  fail "two brands of the same inputs differ"

facts=$(python3 "$here/pe_facts.py" "$work/Welcome.exe")
fact() { awk -v k="$1" '$1 == k {sub("^" k " ", ""); print}' <<<"$facts"; }
string() { awk -v k="$1" '$1 == "string" && $2 == k {sub("^string " k " ", ""); print}' <<<"$facts"; }
expect "ProductName" "$(string ProductName)" "AcmePaint 5"
expect "FileDescription" "$(string FileDescription)" "AcmePaint 5 installation disc"
expect "CompanyName" "$(string CompanyName)" "Acme Software Ltd."
expect "LegalCopyright" "$(string LegalCopyright)" "Copyright © 2027 Acme Software Ltd."
expect "ProductVersion" "$(string ProductVersion)" 5.2
expect "FileVersion" "$(string FileVersion)" 5.2.1.7
expect "product version numbers" "$(fact fixed_product_version)" 5.2.0.0
expect "file version numbers" "$(fact fixed_file_version)" 5.2.1.7
original=$(python3 "$here/pe_facts.py" "$exe")
expect "OriginalFilename kept" "$(string OriginalFilename)" \
  "$(awk '$1 == "string" && $2 == "OriginalFilename" {print $3}' <<<"$original")"
expect "manifest kept" "$(grep '^manifest' <<<"$facts" | tr '\n' ' ')" "$(grep '^manifest' <<<"$original" | tr '\n' ' ')"
# The program's icon, taken out again, is the author's file picture for picture.
mkdir -p "$work/taken-out" "$work/pictures-in" "$work/pictures-out"
wrestool -x --type=14 "$work/Welcome.exe" >"$work/taken-out/acme.ico"
icotool -x -o "$work/pictures-in" "$work/acme.ico"
icotool -x -o "$work/pictures-out" "$work/taken-out/acme.ico"
if [ "$(icotool -l "$work/taken-out/acme.ico")" = "$(icotool -l "$work/acme.ico")" ] &&
  diff -r "$work/pictures-in" "$work/pictures-out" >/dev/null 2>&1; then
  pass "the icon is the author's: $(ls "$work/pictures-out" | wc -l) pictures, the same pixels"
else
  fail "the icon in the branded exe is not the author's file: $(icotool -l "$work/taken-out/acme.ico" | tr '\n' ' ')"
fi
# Everything but the resources is the launcher's own: the code and data sections, byte for byte.
sections() { "$objdump" -h "$1" | awk '$2 ~ /^\./ && $2 != ".rsrc" && $2 != ".reloc" {print $2, $3}'; }
for name in $(sections "$exe" | awk '{print $1}'); do
  "$objdump" -s -j "$name" "$exe" | tail -n +4 >"$work/before.txt"
  "$objdump" -s -j "$name" "$work/Welcome.exe" | tail -n +4 >"$work/after.txt"
  cmp -s "$work/before.txt" "$work/after.txt" || fail "section $name differs from the launcher's"
done
pass "every section but the resources and relocations is the launcher's ($(sections "$exe" | wc -l) sections)"
bash "$here/../e2e/windows/check_exe.sh" "$objdump" "$work/Welcome.exe" 524288 >"$work/exe.txt" &&
  pass "the exe checks: $(grep -c '^ok' "$work/exe.txt") passed" || { fail "the exe checks:"; cat "$work/exe.txt"; }

# Signed after the brand, it verifies; a signed input is refused with the reason, and nothing is written.
bash "$here/check_signing.sh" --exe "$work/Welcome.exe" "$work/signed.exe" || status=1
if "$brand" --product-name X "$work/signed.exe" "$work/resigned.exe" 2>"$work/signed.txt"; then
  fail "a signed input was branded"
else
  grep -q "is signed: .*brand the unsigned Welcome.exe, then sign the branded copy" "$work/signed.txt" &&
    pass "a signed input is refused: $(cat "$work/signed.txt")" || fail "a signed input: $(cat "$work/signed.txt")"
fi
[ -e "$work/resigned.exe" ] && fail "a refused input left an output file"

# Bad inputs through the command: a clear message, exit code 1 and no output file (nor a temporary one).
head -c 100000 "$exe" >"$work/truncated.exe"
echo "not a program" >"$work/text.exe"
head -c 2000 "$work/acme.ico" >"$work/broken.ico"
long=$(printf 'x%.0s' $(seq 300))
while IFS=';' read -r what input reason option value; do
  rm -f "$work/out.exe"
  args=()
  [ -n "$option" ] && args=("$option" "$value")
  if "$brand" "${args[@]}" "$input" "$work/out.exe" 2>"$work/error.txt"; then
    fail "$what: branded"
  elif [ $? -ne 1 ] || ! grep -q "$reason" "$work/error.txt"; then
    fail "$what: $(cat "$work/error.txt")"
  elif [ -n "$(find "$work" -maxdepth 1 -name 'out.exe*')" ]; then
    fail "$what: left an output file"
  else
    pass "$what refused: $(cat "$work/error.txt")"
  fi
done <<EOF2
not a program;$work/text.exe;is not a Windows program;;
truncated program;$work/truncated.exe;is truncated;;
broken icon;$exe;picture 2 (24x24) lies beyond the end of the file;--icon;$work/broken.ico
missing icon;$exe;cannot be read;--icon;$work/none.ico
string too long;$exe;is too long: 300 characters;--company;$long
EOF2

# The Wine suite's window group on the branded copy: its window, a second copy, the keys, the disc left
# as it was.
if [ -n "$windows_build" ]; then
  wine_e2e=$here/../e2e/windows/wine_e2e.sh
  wine_status=0
  export WELCOME_WINE=$wine_loader WELCOME_EXE=$work/Welcome.exe
  bash "$wine_e2e" prefix-setup "$work/wine-state" >"$work/wine.log" 2>&1 &&
    bash "$wine_e2e" window "$work/wine-state" "$windows_build" >>"$work/wine.log" 2>&1 || wine_status=$?
  bash "$wine_e2e" prefix-cleanup "$work/wine-state" >/dev/null 2>&1 || true
  case $wine_status in
  0) pass "the branded Welcome.exe under $(basename "$wine_loader"): $(grep -c '^ok' "$work/wine.log") checks" ;;
  77) echo "SKIP the branded Welcome.exe under Wine: $(sed -n 's/^SKIP //p' "$work/wine.log" | head -n 1)" ;;
  *) fail "the branded Welcome.exe under Wine:"; cat "$work/wine.log" ;;
  esac
fi
exit $status
