#!/usr/bin/env bash
# The first keys a clerk presses in a window, on a real X server without a window manager.
#   clerk_keyboard.sh PROGRAM ZEMLO_CLI HELP_FILE JAAR
# In payroll mode on the demo database (no payroll link yet): Alt+F, Enter opens the menu's first function,
# the payroll link, at every press (the button "Filter selectie" shares the F); the first time the folder is
# typed at once and Enter stores it. Then a cost entry of the first employer gets its category in the pick
# window: typed and Enter, then F2, Enter keeps it; in a second entry a letter, an arrow and Enter.
set -uo pipefail

source "$(dirname "$0")/lib.sh"
needs_sqlite3
start_program -quelt_start

focus_main_window

link_folder="$work/quelt/"
for press in first second; do
  keys alt+f Return
  expect_focused_window "Quelt koppeling" "$main"
  link=$found_window
  if [ "$press" = first ]; then
    typed "$link_folder"
    keys Return
  else
    keys Escape
  fi
  wait_until "the link window to close after the $press Alt+F" window_gone "$link"
  wait_until "the focus back on the main window" focused_on "$main"
done

# The pick window opens on the list, at the field's category, and takes letters, arrows and Enter at once.
pick_category() {
  keys F2
  expect_focused_window "Kostencategorieën" "$main" "$edit" "$cost"
  pick=$found_window
  "$@"
  wait_until "the pick window to close" window_gone "$pick"
  wait_until "the focus back on the cost window" focused_on "$cost"
}
by_typing() { typed thuiswerkv; keys Return; }
# One letter finds the first description with a V; Down goes on to the next, Enter takes it.
by_arrow() { typed v; sleep 1; keys Down Return; }
keep() { keys Return; }

# A cost entry of the eindheffingsloon type: the category by the given ways, then the period's first letter
# and the amount.
add_cost() {
  local period=$1 amount=$2 way
  shift 2
  keys alt+t
  expect_focused_window "Toevoegen -  kosten" "$main" "$edit"
  cost=$found_window
  for way in "$@"; do pick_category "$way"; done
  keys Tab
  typed "$period"
  keys Tab Tab
  typed E
  keys Tab
  typed "$amount"
  keys alt+o
  wait_until "the cost window to close" window_gone "$cost"
  wait_until "the focus back on the employer window" focused_on "$edit"
}

keys Return
expect_focused_window "Wijzigen -  werkgever" "$main"
edit=$found_window
keys alt+k
add_cost f 150 by_typing keep
add_cost m 175 by_arrow
keys alt+a
wait_until "the employer window to close" window_gone "$edit"
wait_until "the focus back on the main window" focused_on "$main"
close_program "$main"

stored=$(sqlite3 "$database" "SELECT param_value FROM dbparams WHERE param_cd = 'QueltKoppeling'")
[ "$stored" = "$link_folder" ] || fail "the stored payroll link is \"$stored\" instead of \"$link_folder\""
echo "ok: the payroll link typed at once is stored"
cost_count() {
  sqlite3 "$database" "SELECT COUNT(*) FROM Kosten K, Kostencategorieen C \
    WHERE K.KostenCategorieId = C.KostencategorieId AND C.Omschrijving = '$1' AND K.Periode = $2 \
    AND K.KostenTypeId = 1 AND K.Bedrag = $3"
}
[ "$(cost_count Thuiswerkvergoeding 2 150)" = "1" ] || fail "no cost entry under the category typed in the pick window"
echo "ok: the category typed in the pick window, and kept by F2, Enter"
[ "$(cost_count Verhuiskostenvergoeding 3 175)" = "1" ] || fail "no cost entry under the category chosen by arrow"
echo "ok: the category chosen by a letter and an arrow"
