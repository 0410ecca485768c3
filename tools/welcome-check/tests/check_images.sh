#!/usr/bin/env bash
# The checker on disc images made from a fixture disc with and without Joliet and Rock Ridge names: an
# image with both reads as the folder does for each system, and one without either is told apart.
#   check_images.sh CHECKER DISC_FOLDER
set -euo pipefail
checker=$1
disc=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
pass() { echo "ok   $*"; }
fail() { echo "FAIL $*"; status=1; }

command -v xorrisofs >/dev/null || { echo "FAIL xorrisofs is not installed (scripts/setup installs it)"; exit 1; }
make_image() {
  local name=$1
  shift
  xorrisofs -quiet "$@" -V ACME_PAINT_5 -o "$work/$name.iso" "$disc" 2>"$work/$name.log" ||
    { cat "$work/$name.log"; exit 1; }
}
make_image both -r -J
make_image joliet --norock -J
make_image rock -r
make_image plain --norock

# The report on each view, without its heading, the label's note and the count that includes it,
# against the folder's own.
for system in windows linux; do
  set +e
  "$checker" --target=$system "$disc" >"$work/folder.txt"
  folder_code=$?
  "$checker" --target=$system "$work/both.iso" >"$work/image.txt"
  image_code=$?
  set -e
  if diff <(tail -n +2 "$work/folder.txt" | head -n -1) \
    <(tail -n +2 "$work/image.txt" | head -n -1 | grep -v "volume label is") \
    >"$work/diff.txt" && [ "$folder_code" -eq "$image_code" ]; then
    pass "$system: the image with Joliet and Rock Ridge reads as the folder does (exit $image_code)"
  else
    fail "$system: the image's report differs from the folder's (exit $image_code, folder $folder_code)"
    cat "$work/diff.txt"
  fi
done
grep -q '^Image .*both.iso, as Linux sees it, by its Rock Ridge names and permissions$' "$work/image.txt" &&
  pass "the report says which view it is of" || fail "no view in the heading: $(head -n 1 "$work/image.txt")"
grep -q 'note  the image.s volume label is "ACME_PAINT_5"' "$work/image.txt" &&
  pass "the volume label is told" || fail "the volume label is not told"

# Which findings each image gets: its name, then each finding and whether it must be there.
no_joliet="the image has no Joliet names"
no_rock="the image has no Rock Ridge"
cases=(
  "both    -$no_joliet -$no_rock"
  "joliet  -$no_joliet +$no_rock +Welcome: warning: the Linux launcher Welcome is a Linux program without permission to run"
  "rock    +$no_joliet -$no_rock +Help/Welcome/index.html: error: the start page is missing"
  "plain   +$no_joliet +$no_rock"
)
for case in "${cases[@]}"; do
  name=${case%% *}
  rest=${case#* }
  set +e
  "$checker" --format=gcc "$work/$name.iso" >"$work/$name.txt" 2>&1
  code=$?
  set -e
  [ "$code" -eq 2 ] || [ "$name" = both ] || fail "$name: exit code $code, expected 2"
  while read -r sign text; do
    [ -n "$text" ] || continue
    if grep -qF -- "$text" "$work/$name.txt"; then found=+; else found=-; fi
    if [ "$sign" = + ]; then said="has"; else said="has no"; fi
    [ "$found" = "$sign" ] && pass "$name: $said \"$text\"" ||
      { fail "$name: not as expected: $said \"$text\""; cat "$work/$name.txt"; }
  done < <(sed 's/ \([-+]\)/\n\1 /g' <<<" $rest")
done

# An author checks as themself, not as root: the views come out of the image with folders nobody may
# write to, which must not change what is found, nor keep the copies from going.
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null && id nobody >/dev/null 2>&1; then
  chmod 755 "$work"
  mkdir -m 1777 "$work/tmp"
  set +e
  setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups env TMPDIR="$work/tmp" \
    "$checker" --format=gcc "$work/plain.iso" >"$work/plain-user.txt" 2>&1
  set -e
  if diff "$work/plain.txt" "$work/plain-user.txt" >"$work/diff.txt" && [ -z "$(ls -A "$work/tmp")" ]; then
    pass "checked by a user who is not root: the same findings, nothing left behind"
  else
    fail "checked by a user who is not root:"
    cat "$work/diff.txt"
    ls -A "$work/tmp"
  fi
fi

# What is not an image at all, and the private copies gone once the checker is done.
printf 'not an image\n' >"$work/notes.iso"
set +e
out=$(TMPDIR="$work" "$checker" "$work/notes.iso" 2>&1)
code=$?
set -e
[ "$code" -eq 64 ] && grep -q "notes.iso is not a folder, nor an ISO 9660 image" <<<"$out" &&
  pass "a file that is no image: wrong usage (exit 64)" || fail "a file that is no image: exit $code: $out"
# A temporary folder that is not there: the reason is the one the folder's making gave.
set +e
out=$(TMPDIR="$work/missing" "$checker" "$work/plain.iso" 2>&1)
code=$?
set -e
[ "$code" -eq 3 ] &&
  grep -q "no private temporary folder could be made (No such file or directory)" <<<"$out" &&
  pass "no temporary folder: could not check (exit 3), with the reason" ||
  fail "no temporary folder: exit $code: $out"
TMPDIR="$work" "$checker" "$work/plain.iso" >/dev/null 2>&1 || true
leftover=$(find "$work" -maxdepth 1 -name 'welcome-check-image.*')
[ -z "$leftover" ] && pass "no copy of the image is left behind" || fail "left behind: $leftover"
exit $status
