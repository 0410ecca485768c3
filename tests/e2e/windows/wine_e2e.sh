#!/usr/bin/env bash
# End-to-end tests of the Windows launcher under Wine, each in a fresh temporary disc folder.
#
#   wine_e2e.sh prefix-setup   <state dir>                 makes the private Wine prefix for this run
#   wine_e2e.sh prefix-cleanup <state dir>                 ends its processes and removes it
#   wine_e2e.sh window   <state dir> <build dir>           the real Welcome.exe: window, second copy, keys
#   wine_e2e.sh no-control <state dir> <build dir>         the same without a WebBrowser control
#   wine_e2e.sh navigate <state dir> <build dir> <group> [letters|foreign-letters]
#                                                          the test driver's navigation cases, with
#                                                          "letters" in a folder named in three scripts,
#                                                          "foreign-letters" in one named in three scripts
#                                                          that the system's code page lacks
#   wine_e2e.sh letters-window <state dir> <build dir> [foreign-letters]
#                                                          Welcome.exe in that folder: its caption
#   wine_e2e.sh settings-encodings <state dir> <build dir> captions from settings files in legacy code
#                                                          pages and in UTF-8, on two system locales
#   wine_e2e.sh languages <state dir> <build dir>          a disc with pages and captions in Russian
#                                                          and German, for a Russian and an English user
#   wine_e2e.sh display-scaling <state dir> <build dir>    the window at 150 %, 200 % and 100 % display
#                                                          scaling
#   wine_e2e.sh dpi-change <state dir> <build dir>         the test driver's dialog moved between displays
#                                                          of other densities
#   wine_e2e.sh window-icon <state dir> <build dir>        the icon autorun.inf names on the window (as
#                                                          Wine gives it to X), a broken one's fallback
#   wine_e2e.sh web-requests <state dir> <build dir>       the test driver's view asked what web content
#                                                          asks beside navigations (dialogs, keys, logins,
#                                                          downloads, windows, close, drops)
#
# WELCOME_WINE names the Wine loader for the build's programs: wine64 for the 64-bit build (the
# default), wine for the 32-bit one. Either runs in a 64-bit prefix, which holds the 32-bit system too
# when the 32-bit Wine is installed: the shipped 32-bit exe meets what it meets on 64-bit Windows, where
# nearly every copy runs (the system's 32-bit WebBrowser control, the 32-bit system folder, redirected
# registry views). A loader that is missing, or that this kernel cannot start, makes every test end
# with code 77 (skipped) after a line "SKIP" and the reason.
# WELCOME_EXE, when set, is the Welcome.exe to test in place of the build's (the release kit's).
#
# Every wait is a short poll with an overall bound. Every test has a Wine prefix and an X server of its
# own, so tests run side by side, and ends its own Wine processes and X server.
set -euo pipefail

command=$1
state=$2
wine=${WELCOME_WINE:-/usr/lib/wine/wine64}
wine64=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
xvfb=""

export WINEDEBUG=-all
# Wine names Unix files and reads Unix command lines in the charset of the Unix locale: UTF-8 here,
# whatever the machine's own setting, or folder names in other scripts could not be opened at all.
# Wine takes the C locale for a US English system (code page 1252).
export LC_ALL=C.UTF-8
# No Mono and no Gecko: their installers would ask questions, and the tests need neither.
export WINEDLLOVERRIDES="mscoree,mshtml="

fail() {
  echo "FAIL $*" >&2
  exit 1
}

skip() {
  echo "SKIP $*"
  exit 77
}

# The loader must start before anything can be tested with it.
require_loader() {
  local said
  if [ "$wine" != "$wine64" ] && ! bash "$(dirname "$0")/../../../scripts/runs-32bit"; then
    skip "this kernel does not start 32-bit programs (scripts/runs-32bit): the 32-bit Wine cannot run"
  fi
  [ -e "$wine" ] || skip "$wine is not installed: scripts/setup installs it"
  said=$("$wine" --version 2>&1) || skip "$wine cannot start here: $(tr '\n' ' ' <<<"$said")"
}

# Each test runs in a prefix of its own, made from the run's, so that tests run side by side: a test
# ends its prefix's Wine server, restarts it on another locale and sets the display scaling, and none of
# that reaches another test. Wine only reads the prefix's programs, libraries and locale tables, so the
# copy has them as hard links to the run's (a prefix is over a gigabyte); every other file, the registry
# that the Wine server writes in place among them, is a copy of its own.
use_prefix() {
  [ -f "$state/prefix" ] || fail "no Wine prefix: the prefix-setup test has not run"
  local run_prefix copied=()
  run_prefix=$(cat "$state/prefix")
  WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/welcome-wine-test.XXXXXX")
  export WINEPREFIX
  cp -al "$run_prefix/." "$WINEPREFIX/"
  mapfile -d '' copied < <(cd "$run_prefix" && find . -type f \
    ! -iregex '.*\.\(dll\|exe\|drv\|sys\|ocx\|cpl\|acm\|ax\|tlb\|ds\|nls\)' -print0)
  (cd "$WINEPREFIX" && rm -f -- "${copied[@]}")
  (cd "$run_prefix" && cp -a --parents -- "${copied[@]}" "$WINEPREFIX/")
}

# Ends the test's Wine processes and its X server, and removes its prefix, disc and logs.
end_test() {
  "$wineserver" -k 2>/dev/null || true
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
  case "${WINEPREFIX:-}" in */welcome-wine-test.*) rm -rf "$WINEPREFIX" ;; esac
  rm -rf "$disc" "$logs"
}

# Polls a condition every 0.1 s for at most the given number of seconds.
wait_for() {
  local seconds=$1
  shift
  local tries=$((seconds * 10))
  for ((i = 0; i < tries; i++)); do
    if "$@"; then return 0; fi
    sleep 0.1
  done
  "$@"
}

# Whether the file has at least the given number of lines.
has_lines() {
  [ -f "$2" ] && [ "$(wc -l <"$2")" -ge "$1" ]
}

# A private X server on a display number it picks itself, so that tests running beside others never
# share or race for a display.
start_display() {
  local fifo
  fifo=$(mktemp -u "${TMPDIR:-/tmp}/welcome-display.XXXXXX")
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  xvfb=$!
  local number
  read -r -t 30 number <"$fifo" || fail "Xvfb did not start"
  rm -f "$fifo"
  export DISPLAY=":$number"
}

# A folder name with letters from three scripts, which no single legacy code page holds: a user's copy
# of the disc below a Cyrillic or Chinese account name, or a folder they named themselves.
letters_stem="Диск Café 光盘"
# Greek, Western and Chinese letters on a Russian system: its code page (1251) holds none of them.
foreign_letters_stem="Δίσκος Café 光盘"
foreign_letters_locale=ru_RU.UTF-8

# Runs the rest of the test on a system of the given locale: Wine takes it when its server starts. The
# locale is compiled into the state folder, since the machine may lack it, and Wine needs its UTF-8
# charset to name the disc's files.
use_system_locale() {
  local locale=$1
  local made
  if [ ! -d "$state/locales/$locale" ]; then
    # Compiled aside and moved into place whole, since a test beside this one may compile it too.
    mkdir -p "$state/locales"
    made=$(mktemp -d "$state/locales/.compiling.XXXXXX")
    localedef -i "${locale%%.*}" -f "${locale#*.}" "$made/$locale" || fail "cannot compile $locale"
    mv -T "$made/$locale" "$state/locales/$locale" 2>/dev/null || [ -d "$state/locales/$locale" ] ||
      fail "cannot move $locale into $state/locales"
    rm -rf "$made"
  fi
  "$wineserver" -k 2>/dev/null || true
  "$wineserver" -w 2>/dev/null || true
  export LOCPATH="$state/locales" LC_ALL=$locale
}

new_disc() {
  # A blank in the folder name, as in "My Documents": paths must reach every program whole.
  local stem=${1:-welcome disc}
  disc=$(mktemp -d "${TMPDIR:-/tmp}/$stem.XXXXXX")
  mkdir -p "$disc/Help/Welcome" "$disc/System" "$disc/Install"
  printf '<html><body><p>Welcome</p></body></html>\n' >"$disc/Help/Welcome/index.html"
  printf '<html><body><p>Second page</p></body></html>\n' >"$disc/Help/Welcome/second.html"
  logs=$(mktemp -d "${TMPDIR:-/tmp}/welcome-logs.XXXXXX")
}

# The user's browser as Wine's shell reaches it, through xdg-open: a stand-in that notes each address
# it is given in the disc's browser.ran.
use_browser_stand_in() {
  mkdir -p "$logs/bin"
  printf '#!/bin/sh\nprintf "%%s\\n" "$*" >>"$BROWSER_NOTES"\n' >"$logs/bin/xdg-open"
  chmod +x "$logs/bin/xdg-open"
  export BROWSER_NOTES="$disc/browser.ran" PATH="$logs/bin:$PATH"
}

# What every test of the launcher begins with: the prefix, a fresh disc (in a folder named with the given
# stem, if any) with the launcher and the test driver on it, and a private X server; the test's Wine
# processes, X server, disc and logs go when it ends.
begin_test() {
  build=$1
  new_disc "${2:-}"
  trap end_test EXIT
  use_prefix
  start_display
  cp "${WELCOME_EXE:-$build/Welcome.exe}" "$disc/Welcome.exe"
  driver="$disc/driver.exe"
  cp "$build/tests/welcome_wine_driver.exe" "$driver"
}

# The X windows named exactly CAPTION, one id a line; `all` as a second word counts unmapped ones too.
# A window that goes away while xdotool walks the tree ends its search with an X error and no answer,
# so only a search that no window broke answers.
windows_named() {
  local caption=$1 visible=(--onlyvisible) found errors
  [ "${2:-}" = all ] && visible=()
  errors=$(mktemp)
  for _ in $(seq 100); do
    found=$(xdotool search "${visible[@]}" --name "^$caption\$" 2>"$errors" || true)
    if ! grep -q "X Error" "$errors"; then
      rm -f "$errors"
      [ -n "$found" ] && printf '%s\n' "$found"
      return 0
    fi
  done
  rm -f "$errors"
  fail "xdotool kept failing to search for windows named \"$caption\""
}

# Presses a key in the dialog's own window, found by its caption.
press_in_dialog() {
  local caption=$1 key=$2 window
  window=$(windows_named "$caption" | head -n 1)
  timeout 5 xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
  xdotool key --clearmodifiers "$key"
}

# Waits for a launcher process that was told to close (how: the second argument) to end with code 0.
ends_with_code_0() {
  local launcher=$1 how=$2 code
  wait_for 30 bash -c "! kill -0 $launcher 2>/dev/null" || fail "$how did not close the launcher"
  set +e
  wait "$launcher"
  code=$?
  set -e
  [ "$code" -eq 0 ] || fail "the launcher ended with code $code after $how"
}

# The display scaling of the prefix, in pixels per inch (96 is 100 %), as the display settings set it:
# Wine takes it when its server starts. Wine 8 reads the user's value first and the machine's (HKLM
# ...\Hardware Profiles\Current\Software\Fonts) only where the user has none.
set_display_dpi() {
  "$wineserver" -k 2>/dev/null || true
  "$wineserver" -w 2>/dev/null || true
  "$wine64" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1 ||
    fail "cannot set LogPixels to $1"
  "$wineserver" -w 2>/dev/null || true
}

# Starts the launcher on a system of the given locale (one Wine server for each), waits for its window
# by its caption and closes it; the third argument names the case in a failure.
shows_caption_under_locale() {
  local locale=$1 caption=$2 what=$3 launcher
  "$wineserver" -k 2>/dev/null || true
  "$wineserver" -w 2>/dev/null || true
  LC_ALL=$locale "$wine" "$disc/Welcome.exe" >"$logs/launcher.log" 2>&1 &
  launcher=$!
  if ! "$wine" "$driver" close "$caption" >/dev/null; then
    xdotool search --onlyvisible --name . getwindowname %@ >&2 || true
    fail "$what: no window captioned \"$caption\" (the visible windows are listed above)"
  fi
  wait_for 30 bash -c "! kill -0 $launcher 2>/dev/null" || fail "closing did not end the launcher"
}

[ "$command" = prefix-cleanup ] || require_loader

case "$command" in
prefix-setup)
  mkdir -p "$state"
  prefix=$(mktemp -d "${TMPDIR:-/tmp}/welcome-wine.XXXXXX")
  echo "$prefix" >"$state/prefix"
  WINEARCH=win64 WINEPREFIX=$prefix timeout 300 "$wine64" wineboot -i >/dev/null 2>&1 || fail "wineboot"
  WINEPREFIX=$prefix timeout 60 "$wineserver" -w || true
  echo "ok Wine prefix $prefix"
  ;;

prefix-cleanup)
  if [ -f "$state/prefix" ]; then
    prefix=$(cat "$state/prefix")
    WINEPREFIX=$prefix "$wineserver" -k 2>/dev/null || true
    case "$prefix" in */welcome-wine.*) rm -rf "$prefix" ;; esac
    rm -f "$state/prefix"
  fi
  echo "ok Wine prefix removed"
  ;;

window)
  begin_test "$3"
  caption="Sample Disc Setup"
  printf 'Title=%s\r\n' "$caption" >"$disc/System/info.ini"

  find "$disc" | sort >"$logs/files.before"

  "$wine" "$disc/Welcome.exe" >"$logs/first.log" 2>&1 &
  first=$!
  "$wine" "$driver" probe "$caption"
  [ -n "$(windows_named "$caption")" ] || fail "no X window named \"$caption\""
  echo "ok an X window named \"$caption\""

  # A second copy ends at once, with code 0 and without a window, while the first runs on.
  set +e
  timeout 30 "$wine" "$disc/Welcome.exe" >"$logs/second.log" 2>&1
  code=$?
  set -e
  [ "$code" -eq 0 ] || fail "the second copy ended with code $code"
  echo "ok the second copy ended with code 0"
  windows=$(windows_named "$caption" | wc -l)
  [ "$windows" -eq 1 ] || fail "$windows windows named \"$caption\""
  kill -0 "$first" 2>/dev/null || fail "the first copy ended"
  echo "ok the first copy runs on, alone"

  # Escape, with the dialog's own window focused, closes it; the process ends with code 0.
  press_in_dialog "$caption" Escape
  ends_with_code_0 "$first" Escape
  echo "ok Escape closed the launcher, code 0"

  # The name is free again once a copy has gone. Modifiers make no difference to Escape, and the
  # close button ends the launcher too.
  for way in shift+Escape ctrl+Escape alt+Escape close-button; do
    "$wine" "$disc/Welcome.exe" >"$logs/again.log" 2>&1 &
    again=$!
    if [ "$way" = close-button ]; then
      "$wine" "$driver" close "$caption" >/dev/null
    else
      wait_for 30 bash -c "xdotool search --onlyvisible --name '^$caption\$' >/dev/null" || fail "no window after a restart"
      press_in_dialog "$caption" "$way"
    fi
    ends_with_code_0 "$again" "$way"
    echo "ok started again; $way closed it, code 0"
  done

  find "$disc" | sort >"$logs/files.after"
  diff "$logs/files.before" "$logs/files.after" || fail "the launcher wrote to its disc"
  echo "ok the disc folder is as it was"
  ;;

no-control)
  # Without the WebBrowser control the launcher cannot start: one error box captioned "Welcome" says
  # why, no dialog appears, and the launcher ends with a code other than 0 once the box is closed.
  begin_test "$3"
  WINEDLLOVERRIDES="mscoree,mshtml,ieframe,shdocvw=" "$wine" "$disc/Welcome.exe" >"$logs/launcher.log" 2>&1 &
  launcher=$!
  "$wine" "$driver" dismiss Welcome "The launcher cannot start: the WebBrowser control cannot be created"
  wait_for 30 bash -c "! kill -0 $launcher 2>/dev/null" || fail "closing the box did not end the launcher"
  set +e
  wait "$launcher"
  code=$?
  set -e
  [ "$code" -ne 0 ] || fail "the launcher ended with code 0"
  echo "ok ended with code $code after the one box"
  [ -z "$(windows_named "Install Program" all)" ] || fail "a dialog appeared"
  echo "ok no dialog appeared"
  ;;

navigate)
  group=$4
  case "${5:-}" in
  letters) begin_test "$3" "$letters_stem" ;;
  foreign-letters)
    begin_test "$3" "$foreign_letters_stem"
    use_system_locale "$foreign_letters_locale"
    ;;
  *) begin_test "$3" ;;
  esac
  stub="$build/tests/welcome_marker_stub.exe"
  case "$group" in
  commands)
    # The player beside the program and one in System: the one beside the program must start.
    cp "$stub" "$disc/Coursetta.exe"
    cp "$stub" "$disc/System/Coursetta.exe"
    ;;
  no_player) ;;
  web_source | asker)
    cp "$stub" "$disc/Coursetta.exe"
    cp "$stub" "$disc/Install/Install.exe"
    ;;
  new_window)
    cp "$stub" "$disc/Install/Install.exe"
    use_browser_stand_in
    ;;
  install_app | install_extra)
    printf 'App=Setup.exe\r\n' >"$disc/System/info.ini"
    cp "$stub" "$disc/Install/Setup.exe"
    cp "$stub" "$disc/Install/Install_Extra.exe"
    ;;
  install_linux_names)
    # A disc for both systems: the Linux launcher's own installers come first in the file, and
    # Windows must not take them.
    printf 'LinuxApp=setup.sh\r\nLinuxExtra=extra.sh\r\nApp=Setup.exe\r\n' >"$disc/System/info.ini"
    cp "$stub" "$disc/Install/setup.sh"
    cp "$stub" "$disc/Install/Setup.exe"
    ;;
  install_legacy_name)
    # "Instalação.exe" in Windows-1252, as a settings file saved on a Western Windows holds it.
    printf 'App=Instala\xe7\xe3o.exe\r\n' >"$disc/System/info.ini"
    cp "$stub" "$disc/Install/Instalação.exe"
    ;;
  *) fail "unknown group $group" ;;
  esac
  timeout 120 "$wine" "$driver" navigate "$group" | tee "$logs/driver.log"
  [ "${PIPESTATUS[0]}" -eq 0 ] || fail "the driver's checks failed"
  if [ "${5:-}" = foreign-letters ]; then
    grep -q "ANSI code page is 1251" "$logs/driver.log" || fail "the system's code page is not Cyrillic (1251)"
  fi
  if [ "$group" = new_window ]; then
    # Only the window that the user asked for reached the browser, once.
    [ "$(cat "$disc/browser.ran")" = "http://example.com/asked" ] ||
      fail "the browser was asked for: $(tr '\n' ' ' <"$disc/browser.ran")"
    echo "ok the browser opened http://example.com/asked alone"
  fi
  ;;

letters-window)
  if [ "${4:-}" = foreign-letters ]; then
    begin_test "$3" "$foreign_letters_stem"
    use_system_locale "$foreign_letters_locale"
    caption="Χάρτης 地图 Café"
  else
    begin_test "$3" "$letters_stem"
    caption="Атлас 地图 Café"
  fi
  printf 'Title=%s\r\n' "$caption" >"$disc/System/info.ini"
  "$wine" "$disc/Welcome.exe" >"$logs/launcher.log" 2>&1 &
  launcher=$!
  "$wine" "$driver" probe "$caption"
  [ -n "$(windows_named "$caption")" ] || fail "no X window named \"$caption\""
  echo "ok an X window named \"$caption\""
  "$wine" "$driver" close "$caption" >/dev/null
  wait_for 30 bash -c "! kill -0 $launcher 2>/dev/null" || fail "closing did not end the launcher"
  echo "ok closed"
  ;;

settings-encodings)
  # The same disc, its settings file saved in a legacy code page or in UTF-8, on a Western and on a
  # Russian system: the caption must read the same. Fields: system locale | settings bytes | caption.
  # Only the launcher runs in the Russian locale, which this machine may lack: its folder is plain ASCII
  # so that Wine finds it in any charset, and the driver reads its caption argument in UTF-8.
  begin_test "$3"
  cases=(
    'C.UTF-8|Title=Caf\xe9 \xc9dition \xfcber|Café Édition über'       # Windows-1252
    'C.UTF-8|Title=Café Édition über|Café Édition über'                # UTF-8
    'ru_RU.UTF-8|Title=\xc4\xe8\xf1\xea \xe8 \xea\xee\xe4|Диск и код'  # Windows-1251
    'ru_RU.UTF-8|Title=Диск 光盘 Café|Диск 光盘 Café'                      # UTF-8
  )
  for entry in "${cases[@]}"; do
    IFS='|' read -r locale bytes caption <<<"$entry"
    printf '%b\r\n' "$bytes" >"$disc/System/info.ini"
    shows_caption_under_locale "$locale" "$caption" "$locale, $bytes"
    echo "ok $locale, $bytes: captioned \"$caption\""
  done
  ;;

languages)
  # Fields: user locale | caption. The Russian user gets index.ru.html (the driver's "languages" group
  # checks the start page of the real dialog) and Title.ru; an English user the plain page and Title.
  begin_test "$3"
  printf '<html lang="ru"><body><p>Добро пожаловать</p></body></html>\n' >"$disc/Help/Welcome/index.ru.html"
  printf '<html lang="de"><body><p>Willkommen</p></body></html>\n' >"$disc/Help/Welcome/index.de.html"
  printf 'Title=World Atlas\r\nTitle.de=Weltatlas\r\nTitle.ru=Атлас мира\r\n' >"$disc/System/info.ini"
  for entry in 'ru_RU.UTF-8|Атлас мира' 'C.UTF-8|World Atlas'; do
    IFS='|' read -r locale caption <<<"$entry"
    shows_caption_under_locale "$locale" "$caption" "$locale"
    echo "ok $locale: captioned \"$caption\""
    if [ "$locale" = ru_RU.UTF-8 ]; then
      LC_ALL=$locale timeout 120 "$wine" "$driver" navigate languages
    fi
  done
  ;;

display-scaling)
  # At each density the driver expects the form's client area at the design's size times the density
  # over 96 (the page keeps its CSS pixels): the window grows with the display's density and stays
  # centred inside the 1280 x 1024 display; at 200 % it is larger than the display and keeps to its top
  # left corner.
  begin_test "$3"
  caption="Sample Disc Setup"
  printf 'Title=%s\r\n' "$caption" >"$disc/System/info.ini"
  for dpi in 144 192 96; do
    set_display_dpi "$dpi"
    "$wine" "$disc/Welcome.exe" >"$logs/launcher.log" 2>&1 &
    launcher=$!
    "$wine" "$driver" probe "$caption" "$dpi" || fail "at $dpi pixels per inch"
    "$wine" "$driver" close "$caption" >/dev/null
    wait_for 30 bash -c "! kill -0 $launcher 2>/dev/null" || fail "closing did not end the launcher"
    echo "ok at $dpi pixels per inch"
  done
  ;;

dpi-change)
  begin_test "$3"
  timeout 120 "$wine" "$driver" dpi-change || fail "the driver's checks failed"
  ;;

window-icon)
  # Wine hands each window's small and big icon to X as _NET_WM_ICON, so the pictures the launcher
  # chose are read there: red at 16 pixels, green at 32, beside a blue PNG picture of 256.
  begin_test "$3"
  caption="Icon Disc"
  printf 'Title=%s\r\n' "$caption" >"$disc/System/info.ini"
  icons=$(dirname "$0")/../window_icons.py
  mkdir -p "$disc/Art"
  python3 "$icons" write "$logs/good.ico" 16:ff0000 32:00ff00 256:0000ff:png
  head -c 400 "$logs/good.ico" >"$logs/broken.ico"
  own=""
  # At 200 % the caption's icon is 32 pixels: the file's own 32 pixel picture, not the 16 scaled up.
  for case in none good broken good-at-200; do
    rm -f "$disc/autorun.inf" "$disc/Art/acme.ico"
    if [ "$case" != none ]; then
      printf '[autorun]\r\nopen=Welcome.exe\r\nicon=Art\\ACME.ICO,0\r\n' >"$disc/autorun.inf"
      cp "$logs/${case%-at-200}.ico" "$disc/Art/acme.ico"
    fi
    [ "$case" = good-at-200 ] && set_display_dpi 192
    "$wine" "$disc/Welcome.exe" >"$logs/launcher.log" 2>&1 &
    launcher=$!
    wait_for 30 bash -c "xdotool search --onlyvisible --name '^$caption\$' >/dev/null" || fail "$case: no window"
    window=$(windows_named "$caption" | head -n 1)
    shown=""
    # Wine gives X the icons a moment after the window appears, the class's first; the disc's icon
    # replaces them.
    for _ in $(seq 50); do
      shown=$(python3 "$icons" show "$window" | tr '\n' ' ')
      if [ -n "$shown" ] && { [ "$case" != good ] || [ "$shown" != "$own" ]; }; then break; fi
      sleep 0.1
    done
    "$wine" "$driver" close "$caption" >/dev/null
    wait_for 30 bash -c "! kill -0 $launcher 2>/dev/null" || fail "closing did not end the launcher"
    case "$case" in
    none)
      own=$shown
      [ -n "$own" ] || fail "the window has no icon"
      ;;
    good) [ "$shown" = "16 ff0000 32 00ff00 " ] || fail "the disc's icon: the window shows $shown" ;;
    broken) [ "$shown" = "$own" ] || fail "a broken icon: the window shows $shown, not its own $own" ;;
    good-at-200)
      [[ "$shown" == *"32 00ff00"* && "$shown" != *ff0000* ]] ||
        fail "the disc's icon at 200 %: the window shows $shown"
      ;;
    esac
    echo "ok $case: the window shows $shown"
  done
  ;;

web-requests)
  begin_test "$3"
  use_browser_stand_in
  find "$disc" | sort >"$logs/files.before"
  timeout 120 "$wine" "$driver" web-requests || fail "the driver's checks failed"
  # Two clicks, each asking for 25 windows: each click's first reached the browser, and nothing else.
  # Wine starts the browser for each click as a process of its own, so the two note their addresses in
  # either order, and the first one may do so after the driver has seen the second's.
  wait_for 30 has_lines 2 "$disc/browser.ran" || true
  printf 'http://example.com/click1-0\nhttp://example.com/click2-0\n' | diff - <(sort "$disc/browser.ran") ||
    fail "the browser was asked for other windows"
  echo "ok the browser opened one window for each click"
  rm "$disc/browser.ran"
  find "$disc" | sort >"$logs/files.after"
  diff "$logs/files.before" "$logs/files.after" || fail "the driver's view wrote to its disc"
  echo "ok the disc folder is as it was"
  ;;

*)
  fail "unknown command $command"
  ;;
esac
