#!/usr/bin/env bash
# The property editor on the real twiqdemo under the scripted user, the settings file read back
# with twiqfile: "Edit ?BUTTON3:2" from edit mode's pop-up menu shows the button's record; a new
# text and background colour saved there show on the live button at once, are stored, and come
# back when the variant opens again; Cancel after a change asks first and No keeps the form;
# the form fits the window record, a prompt, a spin box and an entry.
# Usage: property_editor_demo_test.sh TWIQDEMO TWIQFILE
set -euo pipefail
demo="$1"; twiqfile="$2"
source "$(dirname "$0")/demo_sandbox.sh"

# The Control Window in the variant FLAT, in edit mode.
open_flat='
wait
menu "&Twiq"
window "Select Mode"
click ?FLAT
click ?SELECT
wait
window "Control Window"
click ?TESTENTRY
key Ctrl+Alt+D'
# The editor opens on the press of the right button (the menu is answered beforehand).
edit() { printf 'window "Control Window"\nanswer popup 1 "Edit %s|"\npress right %s\nwindow "%s"\n' "$1" "$2" "$3"; }
leave='
window "Control Window"
key Esc
click ?OKBUTTON
wait
quit'

{
  echo "$open_flat"
  edit "?BUTTON3:2" "?BUTTON3:2" "BUTTON ?BUTTON3:2"
  cat <<'SCRIPT'
expect ?WIN:CONTROLTEXT Contents Test
expect ?WIN:DESCRIPTION Contents BUTTON3:2
expect ?WIN:JUSTIFICATION ChoiceList "Default|Left Justified|Right Justified"
click ?WIN:CONTROLTEXT
type Changed
tab ?CURRENTTAB 3
answer colour 255
click ?BUTTON3:2
expect ?BOX1:2 FillColour 255
click ?OK
wait
expect-no-window "BUTTON ?BUTTON3:2"
window "Control Window"
expect ?BUTTON3:2 Text Changed
expect ?BUTTON3:2 BackgroundColour 255
SCRIPT
  edit "?BUTTON3:2" "?BUTTON3:2" "BUTTON ?BUTTON3:2"
  cat <<'SCRIPT'
click ?WIN:DESCRIPTION
type Another
answer message No "Are you sure you want to cancel?"
click ?CANCEL
expect-window "BUTTON ?BUTTON3:2"
expect ?WIN:DESCRIPTION Contents Another
answer message Yes "Are you sure you want to cancel?"
click ?CANCEL
expect-no-window "BUTTON ?BUTTON3:2"
SCRIPT
  edit "WINDOW" "6 360" " WINDOW"
  cat <<'SCRIPT'
expect ?WIN:OFFSET:PROMPT:2 Text "Frame Type"
expect ?WIN:FRAMETYPE Hidden 0
expect ?WIN:WALLPAPER YPos 120
expect ?WIN:WALLPAPERMODE Hidden 0
expect ?GROUP1 Hidden 1
click ?CANCEL
SCRIPT
  edit "?PROMPT1" "?PROMPT1" "PROMPT ?PROMPT1"
  cat <<'SCRIPT'
expect ?TABEXTRA Hidden 1
expect ?WIN:JUSTIFICATION ChoiceList "Default|Left Justified|Right Justified|Centered"
click ?CANCEL
SCRIPT
  edit "?SPIN1" "?SPIN1" "SPIN ?SPIN1"
  cat <<'SCRIPT'
expect ?RANGES YPos 128
expect ?WIN:UPPER YPos 140
expect ?WIN:DELAY YPos 170
expect ?WIN:DELAY Hidden 0
click ?CANCEL
SCRIPT
  edit "?TESTENTRY" "?TESTENTRY" "ENTRY ?TESTENTRY"
  cat <<'SCRIPT'
expect ?WIN:CONTROLTEXT:PROMPT Text Picture:
click ?CANCEL
SCRIPT
  echo "$leave"
} > "$work/edit.script"
run "$work/edit.script"

record=$("$twiqfile" dump "$file" | grep '"UNIQUEMARKER":"FLAT","CONTROLLABEL":"?BUTTON3:2"')
echo "$record" | grep -q '"CONTROLTEXT":"Changed"' || fail "the text is not stored: $record"
echo "$record" | grep -q '"BACKGROUND":255,' || fail "the colour is not stored: $record"
echo "$record" | grep -q '"DESCRIPTION":"BUTTON3:2"' || fail "Cancel stored a change: $record"

# The next opening of the variant shows both.
cat > "$work/reopen.script" <<'SCRIPT'
wait
menu "&Twiq"
window "Select Mode"
click ?FLAT
click ?SELECT
wait
window "Control Window"
expect ?BUTTON3:2 Text Changed
expect ?BUTTON3:2 BackgroundColour 255
click ?OKBUTTON
wait
quit
SCRIPT
run "$work/reopen.script"
echo "PASS"
