#!/usr/bin/env bash
# Checks a release kit as a disc author gets it: its layout and checksums, the Windows launcher's build
# and version, welcome-check, welcome-brand and their package, the template disc under welcome-check,
# and the Linux launcher started on the template disc through its autorun file, under Xvfb; given the
# 32-bit Windows build folder, the kit's own Welcome.exe under the 32-bit Wine, driven by that build's
# test driver; then a branded copy of the kit's Welcome.exe (check_brand.sh), under Wine too.
#   check_kit.sh KIT.zip PACKAGE.deb VERSION [WIN32-BUILD-FOLDER]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

# Inside Xvfb and a session bus: start the template disc as a Linux desktop would (the autorun file, from
# the disc's root), print the caption of the window that appears on descriptor 3 (what the desktop's
# services say goes to standard output), close it with Escape.
if [ "${1:-}" = "--caption-in-display" ]; then
  # Each wait below may take up to 45 seconds, as in the other end-to-end tests: CI machines are busy.
  cd "$2"
  ./autorun &
  pid=$!
  trap 'kill "$pid" 2>/dev/null || true' EXIT
  window=""
  for _ in $(seq 450); do
    window=$(xdotool search --onlyvisible --class Welcome 2>/dev/null | head -n1 || true)
    [ -n "$window" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$window" ] || { echo "no launcher window appeared" >&2; exit 1; }
  xdotool getwindowname "$window" >&3
  xdotool windowfocus --sync "$window"
  xdotool key Escape
  for _ in $(seq 450); do
    kill -0 "$pid" 2>/dev/null || exit 0
    sleep 0.1
  done
  echo "the launcher did not close on Escape" >&2
  exit 1
fi

zip=$(realpath "$1")
deb=$(realpath "$2")
version=$3
win32_build=${4:+$(realpath "$4")}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
pass() { echo "ok   $*"; }
fail() { echo "FAIL $*"; status=1; }
expect() {  # expect WHAT ACTUAL EXPECTED
  if [ "$2" = "$3" ]; then pass "$1: $2"; else fail "$1: \"$2\", expected \"$3\""; fi
}

# The four-part form Windows shows: 1.2.3 -> 1.2.3.0
IFS=. read -r major minor patch tweak <<<"$version"
quad=$major.${minor:-0}.${patch:-0}.${tweak:-0}

# Layout: exactly these entries, with execute permission exactly where a program needs it.
unzip -q "$zip" -d "$work"
kit=$work/welcome-$version
[ -d "$kit" ] || { echo "FAIL the kit has no top folder welcome-$version"; exit 1; }
expected_entries="LICENSE
SHA256SUMS
authoring.md
disc
disc/Help
disc/Help/Welcome
disc/Help/Welcome/index.de.html
disc/Help/Welcome/index.html
disc/Help/Welcome/style.css
disc/Install
disc/System
disc/System/info.ini
disc/Welcome
disc/Welcome.exe
disc/autorun
disc/autorun.inf
disc/eula.rtf
template-preview.png
welcome-brand
welcome-brand.1
welcome-check
welcome-check.1
welcome-preview
windows-preview.png"
entries=$(cd "$kit" && find . -mindepth 1 | sed 's|^\./||' | LC_ALL=C sort)
if [ "$entries" = "$expected_entries" ]; then pass "layout: $(wc -l <<<"$entries") entries"; else
  fail "layout differs:"; diff <(echo "$expected_entries") <(echo "$entries") || true; fi
programs=$(cd "$kit" && find . -type f -perm -u+x | sed 's|^\./||' | LC_ALL=C sort | tr '\n' ' ')
expect "programs" "$programs" "disc/Welcome disc/Welcome.exe disc/autorun welcome-brand welcome-check welcome-preview "
[ -z "$(ls -A "$kit/disc/Install")" ] && pass "Install folder ships empty" || fail "Install folder is not empty"
if (cd "$kit" && sha256sum --quiet --strict -c SHA256SUMS); then
  listed=$(awk '{print $2}' "$kit/SHA256SUMS" | LC_ALL=C sort)
  files=$(cd "$kit" && find . -type f ! -name SHA256SUMS | sed 's|^\./||' | LC_ALL=C sort)
  expect "SHA256SUMS lists every file" "$(wc -l <<<"$listed")" "$(wc -l <<<"$files")"
else
  fail "SHA256SUMS does not match the files"
fi
grep -q "^MIT License" "$kit/LICENSE" && grep -q "the Welcome authors" "$kit/LICENSE" &&
  pass "LICENSE is the MIT licence of the Welcome authors" || fail "LICENSE"

# The Windows launcher: the 32-bit windowed build, unsigned, carrying the project's version.
facts=$(python3 "$here/pe_facts.py" "$kit/disc/Welcome.exe")
fact() { awk -v k="$1" '$1 == k {sub("^" k " ", ""); print}' <<<"$facts"; }
string() { awk -v k="$1" '$1 == "string" && $2 == k {sub("^string " k " ", ""); print}' <<<"$facts"; }
expect "Welcome.exe machine" "$(fact machine)" i386
expect "Welcome.exe subsystem" "$(fact subsystem)" gui
expect "Welcome.exe signed" "$(fact signed)" no
expect "Welcome.exe file version" "$(fact fixed_file_version)" "$quad"
expect "Welcome.exe product version" "$(fact fixed_product_version)" "$quad"
expect "Welcome.exe FileVersion" "$(string FileVersion)" "$quad"
expect "Welcome.exe ProductVersion" "$(string ProductVersion)" "$quad"
expect "Welcome.exe ProductName" "$(string ProductName)" Welcome
expect "Welcome.exe CompanyName" "$(string CompanyName)" "the Welcome authors"
expect "Welcome.exe LegalCopyright" "$(string LegalCopyright)" "Copyright (c) the Welcome authors"
expect "Welcome.exe manifest version" "$(fact manifest_version)" "$quad"

# The Linux programs: x86-64 ELF; welcome-check names the same version, its package holds it and the page.
elf_machine() { python3 -c 'import sys; d=open(sys.argv[1],"rb").read(20); print(int.from_bytes(d[18:20],"little") if d[:4]==b"\x7fELF" else "no ELF")' "$1"; }
expect "Welcome machine (62 is x86-64)" "$(elf_machine "$kit/disc/Welcome")" 62
expect "welcome-check machine" "$(elf_machine "$kit/welcome-check")" 62
expect "welcome-check --version" "$("$kit/welcome-check" --version)" "welcome-check $version"
expect "manual page" "$(head -n1 "$kit/welcome-check.1" | cut -d' ' -f1-3)" ".TH WELCOME-CHECK 1"
expect "package name" "$(dpkg-deb -f "$deb" Package)" welcome-check
expect "package version" "$(dpkg-deb -f "$deb" Version)" "$version"
contents=$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '/$' | LC_ALL=C sort | tr '\n' ' ')
expect "package files" "$contents" \
  "./usr/bin/welcome-brand ./usr/bin/welcome-check ./usr/libexec/welcome-check/welcome-preview ./usr/share/doc/welcome-check/changelog.gz ./usr/share/doc/welcome-check/copyright ./usr/share/man/man1/welcome-brand.1.gz ./usr/share/man/man1/welcome-check.1.gz "
dpkg-deb -x "$deb" "$work/package"
# Debian's own check of the package: no errors and no warnings (notes and hints are left to taste).
if lintian --fail-on error,warning --tag-display-limit 0 "$deb" >"$work/lintian.txt" 2>&1; then
  pass "lintian: no errors or warnings"
else
  fail "lintian:"; cat "$work/lintian.txt"
fi
# The pages in the package are the kit's, compressed.
for page in welcome-check welcome-brand; do
  gzip -dc "$work/package/usr/share/man/man1/$page.1.gz" | cmp -s - "$kit/$page.1" &&
    pass "package manual page $page.1 is the kit's" || fail "package manual page $page.1 differs from the kit's"
done
expect "welcome-brand --version" "$("$kit/welcome-brand" --version)" "welcome-brand $version"
expect "welcome-brand manual page" "$(head -n1 "$kit/welcome-brand.1" | cut -d' ' -f1-3)" ".TH WELCOME-BRAND 1"
# Every library the package's commands are linked with comes from a package that it depends on.
depends=$(dpkg-deb -f "$deb" Depends)
depended=$(sed 's/([^)]*)//g; s/|/,/g' <<<"$depends" | tr ',' '\n' | tr -d ' ')  # the package names alone
for library in $(objdump -p "$work/package/usr/bin/welcome-check" "$work/package/usr/bin/welcome-brand" |
  awk '/NEEDED/ {print $2}' | sort -u); do
  real=$(readlink -f "$(ldconfig -p | awk -v l="$library" '$1 == l && /x86-64/ {print $NF; exit}')")
  # dpkg knows a library of a merged /usr by either path.
  owner=$(dpkg -S "$real" 2>/dev/null || dpkg -S "${real#/usr}" 2>/dev/null) || owner=
  owner=${owner%%:*}
  if [ -n "$owner" ] && grep -qxF "$owner" <<<"$depended"; then
    pass "package depends on $owner for $library"
  else
    fail "package does not depend on ${owner:-the package of $library} for $library: $depends"
  fi
done

# The engine is for --preview only: recommended, never a dependency, and not linked by the checker.
expect "package recommends" "$(dpkg-deb -f "$deb" Recommends)" "libwebkit2gtk-4.1-0, xvfb, xorriso"
if objdump -p "$work/package/usr/bin/welcome-check" | awk '/NEEDED/ {print $2}' | grep -qE 'webkit|gtk|javascriptcore'; then
  fail "welcome-check links the browser engine or GTK"
else
  pass "welcome-check links neither the browser engine nor GTK"
fi
grep -qE 'webkit|gtk' <<<"$depends" && fail "the package depends on the engine: $depends" ||
  pass "the package does not depend on the engine"

# Windows and Linux autorun files.
inf=$(tr -d '\r' <"$kit/disc/autorun.inf" | grep -v '^;')
expect "autorun.inf" "$(grep -iE '^(open|icon)=' <<<"$inf" | tr '\n' ' ')" "open=Welcome.exe icon=Welcome.exe "
grep -qiE '^label=.+' <<<"$inf" && pass "autorun.inf has a label" || fail "autorun.inf has no label"

# The template disc: as it ships, only the files the author adds are missing; with them it checks clean.
# The kit's own Welcome.exe stands in for the author's installers and player: a real Windows program, so
# the disc is then one for Windows.
report=$("$kit/welcome-check" --json "$kit/disc" || true)
summary() { python3 -c '
import json, sys
report = json.load(sys.stdin)
missing = sorted(f["role"] for f in report["files"] if not f["present"])
print(report["warnings"], "warnings; missing:", ", ".join(missing))' <<<"$1"; }
expect "template as shipped" "$(summary "$report")" \
  "0 warnings; missing: Linux extra installer, Linux main installer, extra installer, lesson player, main installer"
disc=$work/disc
cp -a "$kit/disc" "$disc"
python3 -c '
import json, sys
for f in json.load(sys.stdin)["files"]:
    if not f["present"]:
        print(f["path"])' <<<"$report" | while read -r path; do
  mkdir -p "$(dirname "$disc/$path")"
  cp "$kit/disc/Welcome.exe" "$disc/$path"
done
if "$kit/welcome-check" --target=windows "$disc" >"$work/check.txt"; then pass "template with the author's files checks clean"; else
  fail "template with the author's files does not check clean:"; cat "$work/check.txt"; fi
caption=$(python3 -c 'import json,sys; print([s["value"] for s in json.load(sys.stdin)["settings"] if s["key"] == "Title"][0])' <<<"$report")

# The kit's checker previews the template from the unpacked kit, on a virtual display of its own.
env -u DISPLAY -u WAYLAND_DISPLAY "$kit/welcome-check" --preview="$work/preview" "$kit/disc" >"$work/preview.txt" 2>&1 || true
if [ -f "$work/preview/Help_Welcome_index.html.png" ] && ! grep -q "could not run" "$work/preview.txt"; then
  pass "the kit's welcome-check --preview pictures the template"
else
  fail "the kit's welcome-check --preview:"; cat "$work/preview.txt"
fi
# The package's checker finds its previewer where the package puts it.
env -u DISPLAY -u WAYLAND_DISPLAY "$work/package/usr/bin/welcome-check" --preview="$work/package-preview" \
  "$kit/disc" >"$work/package-preview.txt" 2>&1 || true
if [ -f "$work/package-preview/Help_Welcome_index.html.png" ] && ! grep -q "could not run" "$work/package-preview.txt"
then
  pass "the package's welcome-check --preview pictures the template"
else
  fail "the package's welcome-check --preview:"; cat "$work/package-preview.txt"
fi

# The guide's disc-image recipe, run on the template disc as the kit ships it.
bash "$here/check_iso.sh" "$kit/disc" "$kit/authoring.md" "$kit/welcome-check" || status=1

# The Linux launcher of the kit starts on the template disc and shows the caption from its settings. The
# single-instance name lives in the network namespace: a namespace of its own keeps other launchers on
# this machine out of the way, where the machine allows one.
isolate=()
unshare -n true 2>/dev/null && isolate=(unshare -n)
# The caption expected is the plain Title: the launcher runs for a user of no language the template has
# a page for, whatever the machine's own.
shown=$(env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=C.UTF-8 "${isolate[@]}" xvfb-run -a -s "-screen 0 1024x768x24" dbus-run-session -- \
  bash "$0" --caption-in-display "$kit/disc" 3>&1 >"$work/launcher.log" 2>&1) || { cat "$work/launcher.log"; true; }
expect "Linux launcher caption on the template disc" "$shown" "$caption"

# The Windows launcher of the kit, the very file a disc gets, under the 32-bit Wine: the Wine suite's
# window test (its window, a second copy, Escape and the close button, the disc left as it was) in a
# prefix of its own. A Wine that cannot run here says why, and that is shown, not counted as a fault.
if [ -n "$win32_build" ]; then
  wine_e2e=$here/../e2e/windows/wine_e2e.sh
  export WELCOME_WINE=/usr/lib/wine/wine WELCOME_EXE=$kit/disc/Welcome.exe
  wine_status=0
  bash "$wine_e2e" prefix-setup "$work/wine-state" >"$work/wine.log" 2>&1 &&
    bash "$wine_e2e" window "$work/wine-state" "$win32_build" >>"$work/wine.log" 2>&1 || wine_status=$?
  bash "$wine_e2e" prefix-cleanup "$work/wine-state" >/dev/null 2>&1 || true
  case $wine_status in
  0) pass "the kit's Welcome.exe under the 32-bit Wine: $(grep -c '^ok' "$work/wine.log") checks" ;;
  77)
    reason=$(sed -n 's/^SKIP //p' "$work/wine.log" | head -n 1)
    echo "SKIP the kit's Welcome.exe under the 32-bit Wine: $reason"
    ;;
  *) fail "the kit's Welcome.exe under the 32-bit Wine:"; cat "$work/wine.log" ;;
  esac
fi

# The kit's welcome-brand over the kit's Welcome.exe, as an author brands it, and the branded copy
# checked: the exe checks, signing, and (given the 32-bit build) the same Wine window group.
bash "$here/check_brand.sh" "$kit/welcome-brand" "$kit/disc/Welcome.exe" i686-w64-mingw32-objdump \
  ${win32_build:+"$win32_build" /usr/lib/wine/wine} || status=1

exit $status
