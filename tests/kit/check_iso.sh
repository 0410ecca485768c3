#!/usr/bin/env bash
# Runs the author's guide's disc-image recipe on a disc folder, as an author would, and reads the image
# back with the same tool: the volume label, and every name and execute permission in each of its three
# name sets (Rock Ridge for Linux, Joliet for Windows, plain ISO 9660 for any reader); then, given the
# kit's checker, the image as the guide tells the author to check it: the same verdict as the folder's.
#   check_iso.sh DISC_FOLDER GUIDE [WELCOME_CHECK]
set -euo pipefail
disc=$(realpath "$1")
guide=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
pass() { echo "ok   $*"; }
fail() { echo "FAIL $*"; status=1; }

command -v xorriso >/dev/null || { echo "FAIL xorriso is not installed (scripts/setup installs it)"; exit 1; }
recipe=$(grep -m1 '^xorriso -as mkisofs ' "$guide") || { echo "FAIL the guide has no xorriso recipe"; exit 1; }
label=$(sed -n 's/.* -V "\([^"]*\)".*/\1/p' <<<"$recipe")
image=$(sed -n 's/.* -o \([^ ]*\).*/\1/p' <<<"$recipe")
folder=${recipe##* }
[ -n "$label" ] && [ -n "$image" ] || { echo "FAIL the recipe names no label or image: $recipe"; exit 1; }

# The author's folder under the name the recipe uses.
cp -a "$disc" "$work/$folder"
if (cd "$work" && eval "$recipe") >"$work/make.log" 2>&1; then pass "the recipe makes $image"; else
  fail "the recipe fails: $recipe"; cat "$work/make.log"; exit 1; fi

# Names as each set shows them; lsdl lines end in the quoted path.
list() { xorriso -read_fs "$1" -indev "$work/$image" -find / -exec lsdl -- 2>/dev/null | grep "^[d-]"; }
names() { sed -n "s/.* '\/\(.\+\)'$/\1/p" | LC_ALL=C sort; }
expected_names=$(cd "$work/$folder" && find . -mindepth 1 | sed 's|^\./||' | LC_ALL=C sort)
expected_programs=$(cd "$work/$folder" && find . -type f -perm -u+x | sed 's|^\./||' | LC_ALL=C sort)

volume=$(xorriso -indev "$work/$image" -pvd_info 2>/dev/null | sed -n 's/^Volume Id *: //p')
[ "$volume" = "$label" ] && pass "volume label $volume" || fail "volume label \"$volume\", expected \"$label\""

rock=$(list any)
if [ "$(names <<<"$rock")" = "$expected_names" ]; then pass "Rock Ridge: $(wc -l <<<"$expected_names") names as in the folder"; else
  fail "Rock Ridge names differ:"; diff <(echo "$expected_names") <(names <<<"$rock") || true; fi
programs=$(grep '^-..x' <<<"$rock" | names)
[ "$programs" = "$expected_programs" ] && pass "Rock Ridge: execute permission on $(tr '\n' ' ' <<<"$programs")" ||
  fail "Rock Ridge programs \"$programs\", expected \"$expected_programs\""
joliet=$(list norock | names)
[ "$joliet" = "$expected_names" ] && pass "Joliet: every name in its letter case" ||
  { fail "Joliet names differ:"; diff <(echo "$expected_names") <(echo "$joliet") || true; }
plain=$(list ecma119 | names)
[ "$(wc -l <<<"$plain")" = "$(wc -l <<<"$expected_names")" ] && pass "ISO 9660: $(wc -l <<<"$plain") names" ||
  fail "ISO 9660 has $(wc -l <<<"$plain") names, the folder $(wc -l <<<"$expected_names")"

if [ -n "${3:-}" ]; then
  set +e
  "$3" "$work/$folder" >/dev/null 2>&1
  folder_code=$?
  "$3" "$work/$image" >"$work/image-check.txt" 2>&1
  image_code=$?
  set -e
  views=$(grep -c "^Image $work/$image, as " "$work/image-check.txt" || true)
  [ "$image_code" = "$folder_code" ] && [ "$views" = 2 ] &&
    pass "welcome-check $image: both systems' views, exit $image_code as for the folder" ||
    { fail "welcome-check $image: exit $image_code (folder $folder_code), $views views"; cat "$work/image-check.txt"; }
fi
exit $status
