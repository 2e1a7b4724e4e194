#!/usr/bin/env bash
# The auditfile import by keyboard on a real X server, without a window manager:
#   auditfile_keyboard.sh PROGRAM ZEMLO_CLI HELP_FILE JAAR
# On the demo database, for the main list's current employer: Functies, Auditfile importeren; the file
# typed in the file dialog; F1 in the preview opens the help over it; Annuleren stores nothing; a second
# time Ok stores and its message is confirmed. After the program closed, the database holds the entries.
set -uo pipefail

source "$(dirname "$0")/lib.sh"
needs_sqlite3
start_program

# The entries of an administration: their number and total.
imported() { sqlite3 "$database" "SELECT COUNT(*) || ':' || TOTAL(K.Bedrag) FROM Kosten K, \
  AuditfileKosten A WHERE A.KostenId = K.KostenId AND A.WerkgeverId = K.WerkgeverId AND A.Administratie = '$1'"; }

# Two cost accounts of the delivered categories, in March and in June of the edition's year, and a bank account.
cat >"$work/klant.xaf" <<XAF
<?xml version="1.0" encoding="UTF-8"?>
<auditfile xmlns="http://www.auditfiles.nl/XAF/3.2">
<header><fiscalYear>$jaar</fiscalYear><startDate>$jaar-01-01</startDate><endDate>$jaar-12-31</endDate><curCode>EUR</curCode><dateCreated>$((jaar + 1))-01-05</dateCreated></header>
<company><companyIdent>KB1</companyIdent><companyName>Klant BV</companyName><taxRegistrationCountry>NL</taxRegistrationCountry><taxRegIdent>NL000000000B01</taxRegIdent>
<transactions><linesCount>3</linesCount><totalDebit>350.00</totalDebit><totalCredit>350.00</totalCredit>
<journal><jrnID>M</jrnID><desc>Memoriaal</desc>
<transaction><nr>1</nr><periodNumber>3</periodNumber><trDt>$jaar-03-12</trDt>
<trLine><nr>1</nr><accID>4425</accID><docRef>F1</docRef><effDate>$jaar-03-12</effDate><amnt>200.00</amnt><amntTp>D</amntTp></trLine>
<trLine><nr>2</nr><accID>1100</accID><docRef>F1</docRef><effDate>$jaar-03-12</effDate><amnt>200.00</amnt><amntTp>C</amntTp></trLine>
</transaction>
<transaction><nr>2</nr><periodNumber>6</periodNumber><trDt>$jaar-06-01</trDt>
<trLine><nr>1</nr><accID>4610</accID><docRef>F2</docRef><effDate/><amnt>150.00</amnt><amntTp>D</amntTp></trLine>
</transaction>
</journal></transactions></company>
</auditfile>
XAF
# The same bookings as another administration, for the import that is cancelled.
sed 's/KB1/KB0/' "$work/klant.xaf" >"$work/geannuleerd.xaf"

focus_main_window

# Functies, Auditfile importeren; the file $1 typed in the file dialog; the preview's id in preview.
import_with() {
  # Alt+F belongs to the filter button as well as to the menu, so the menu bar is entered at Help.
  press "$main" alt+h Left a
  expect_focused_window "Auditfile kiezen" "$main"
  local dialog=$found_window
  typed "$work/$1"
  keys Return
  wait_until "the file dialog to close" window_gone "$dialog"
  expect_focused_window "Auditfile importeren" "$main"
  preview=$found_window
}

import_with geannuleerd.xaf
keys F1
expect_window "$pavenda Help" "$main" "$preview"
viewer=$found_window
press "$viewer" Escape
wait_until "the help viewer to close" window_gone "$viewer"
program_windows | grep -qx "$preview" || fail "Escape in the help viewer closed the preview"
press "$preview" alt+a
wait_until "the preview to close" window_gone "$preview"
wait_until "the focus back on the main window" focused_on "$main"
echo "ok: Annuleren closed the preview"

import_with klant.xaf
keys alt+o
wait_until "the preview to close" window_gone "$preview"
expect_focused_window "Pavenda" "$main"
keys Return
wait_until "the focus back on the main window" focused_on "$main"
close_program "$main"

[ "$(imported KB1)" = "2:350.0" ] || fail "the database holds \"$(imported KB1)\" imported entries instead of 2:350.0"
[ "$(imported KB0)" = "0:0.0" ] || fail "the cancelled import stored \"$(imported KB0)\""
echo "ok: the two entries of the auditfile are stored, nothing of the cancelled one"
