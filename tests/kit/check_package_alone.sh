#!/usr/bin/env bash
# Installs the welcome-check package on a bare Debian (debootstrap's minimal base of this machine's
# release, in a folder) as an author's machine gets it, e.g. a Debian image of the Windows Subsystem
# for Linux: first with what it depends on alone, then with what it recommends too. Each time the
# commands run on the kit's template disc: the check, welcome-brand over the kit's Welcome.exe, and the
# preview, which needs the recommended engine and Xvfb and says so without them. Needs root and the
# Debian mirror; where debootstrap cannot make the base it says why and counts as skipped (exit 77).
#   check_package_alone.sh PACKAGE.deb KIT.zip
set -euo pipefail
deb=$(realpath "$1")
zip=$(realpath "$2")
work=$(mktemp -d)
root=$work/root
mounted=()
cleanup() {
  local left=0
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}" 2>/dev/null || true
    mountpoint -q "${mounted[i]}" && left=1
  done
  # Never remove a folder that still has this machine's /dev or /proc below it.
  if [ "$left" = 0 ]; then rm -rf "$work"; else echo "check_package_alone: $work still has mounts; left in place" >&2; fi
}
trap cleanup EXIT
status=0
pass() { echo "ok   $*"; }
fail() { echo "FAIL $*"; status=1; }

[ "$(id -u)" = 0 ] || { echo "SKIP installing the package on a bare Debian needs root"; exit 77; }
. /etc/os-release
mirror=$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n1)
mirror=${mirror:-http://deb.debian.org/debian}
if ! debootstrap --variant=minbase --cache-dir=/var/cache/apt/archives "$VERSION_CODENAME" "$root" "$mirror" \
  >"$work/debootstrap.log" 2>&1; then
  echo "SKIP debootstrap could not make a bare $VERSION_CODENAME: $(tail -n 2 "$work/debootstrap.log" | tr '\n' ' ')"
  exit 77
fi
# The same sources as this machine (its release, updates and security), so that the package meets the
# versions it was built against.
[ -f /etc/apt/sources.list.d/debian.sources ] && cp /etc/apt/sources.list.d/debian.sources "$root/etc/apt/sources.list.d/" &&
  rm -f "$root/etc/apt/sources.list"
for fs in proc sys dev; do
  mount --bind "/$fs" "$root/$fs"
  mounted+=("$root/$fs")
done
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"; }

mkdir -p "$root/kit"
unzip -q "$zip" -d "$root/kit"
kit=$(cd "$root/kit" && ls -d welcome-*)
cp "$deb" "$root/kit/"
in_root apt-get update -qq >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; exit 1; }
before=$(in_root dpkg-query -W -f='${Package}\n' | wc -l)

run_commands() {  # WHAT: the check, the brand and the preview inside the root
  local what=$1 code=0
  in_root welcome-check "/kit/$kit/disc" >"$work/check.txt" 2>&1 || code=$?
  # The template lacks the author's installers: errors (2), but a whole report, not an unreadable disc (3).
  if [ "$code" = 2 ] && grep -q "missing" "$work/check.txt"; then pass "$what: welcome-check reports on the template"
  else fail "$what: welcome-check exited $code:"; cat "$work/check.txt"; fi
  if in_root welcome-brand --product-name "AcmePaint 5" "/kit/$kit/disc/Welcome.exe" /tmp/branded.exe 2>"$work/brand.txt" &&
    [ -s "$root/tmp/branded.exe" ]; then pass "$what: welcome-brand writes a branded copy"
  else fail "$what: welcome-brand:"; cat "$work/brand.txt"; fi
  code=0
  in_root welcome-check --preview=/tmp/shots "/kit/$kit/disc" >"$work/preview.txt" 2>&1 || code=$?
  echo "$code"
}

# With its dependencies alone: the checker and the brand work, the preview says what to install.
in_root apt-get install -y -qq --no-install-recommends "/kit/$(basename "$deb")" >"$work/apt.log" 2>&1 ||
  { fail "the package does not install with its dependencies alone:"; cat "$work/apt.log"; exit 1; }
pass "installed with its dependencies alone: $(($(in_root dpkg-query -W -f='${Package}\n' | wc -l) - before)) packages added to the base"
code=$(run_commands "dependencies alone" | tee "$work/run.txt" | tail -n 1)
grep -v '^[0-9]*$' "$work/run.txt" || true
grep -q "FAIL" "$work/run.txt" && status=1
if [ "$code" = 3 ] && grep -q "apt install" "$work/preview.txt"; then
  pass "dependencies alone: the preview says what to install: $(grep -m1 -o '(apt install[^)]*)' "$work/preview.txt")"
else
  fail "dependencies alone: the preview exited $code:"; cat "$work/preview.txt"
fi

# With what it recommends too, as apt installs it by default: the preview pictures the template on a
# display of its own.
in_root apt-get install -y -qq "/kit/$(basename "$deb")" $(dpkg-deb -f "$deb" Recommends | tr -d ',') >"$work/apt.log" 2>&1 ||
  { fail "the recommended packages do not install:"; cat "$work/apt.log"; exit 1; }
pass "installed with what it recommends: $(($(in_root dpkg-query -W -f='${Package}\n' | wc -l) - before)) packages added to the base"
code=$(run_commands "with recommends" | tee "$work/run.txt" | tail -n 1)
grep -v '^[0-9]*$' "$work/run.txt" || true
grep -q "FAIL" "$work/run.txt" && status=1
if [ -f "$root/tmp/shots/Help_Welcome_index.html.png" ] && [ "$code" != 3 ]; then
  pass "with recommends: the preview pictures the template on a display of its own"
else
  fail "with recommends: the preview exited $code:"; cat "$work/preview.txt"
fi
exit $status
