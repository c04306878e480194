#!/usr/bin/env bash
# The control list on the real twiqdemo under the scripted user, the settings file read back
# with twiqfile: a tab order changed and applied there is the one the next opening of the
# variant follows (Tab moves the focus in that order), and Reset List removes every record of
# the variant, whatever the letter case it was stored in, and nothing else.
# Usage: control_list_demo_test.sh TWIQDEMO TWIQFILE
set -euo pipefail
demo="$1"; twiqfile="$2"
source "$(dirname "$0")/demo_sandbox.sh"
count() { "$twiqfile" dump "$file" | grep -ic "\"UNIQUEMARKER\":\"$1\"" || true; }

# Opens the Control Window in the variant FLAT; then edit mode and the control list, from a
# right click on an empty part of the window (the list opens on the press).
open_list='
wait
menu "&Twiq"
window "Select Mode"
click ?FLAT
click ?SELECT
wait
window "Control Window"
click ?TESTENTRY
key Ctrl+Alt+D
answer popup 3 "|Full Field List/Tab Order|"
press right 6 360
window AllScreenFields$Window'

# Out of the box the focus starts on the option group; ?CANCELBUTTON, last in the tab order,
# goes up 17 places to follow ?PANEL1, where the window puts the focus when it opens.
{
  echo "$open_list"
  echo 'tab ?SHEET1 2'
  echo 'click ?TABORDER'
  echo 'key End'
  for _ in $(seq 17); do echo 'click ?UP'; done
  cat <<'SCRIPT'
click ?APPLY
click ?CANCEL
window
key Esc
window "Control Window"
click ?OKBUTTON
wait
window
menu "&Twiq"
window "Select Mode"
click ?FLAT
click ?SELECT
wait
window "Control Window"
expect-focus ?CANCELBUTTON
key Tab
expect-focus ?OPTION1:RADIO1
click ?OKBUTTON
wait
quit
SCRIPT
} > "$work/order.script"
run "$work/order.script"
order() {
  "$twiqfile" dump "$file" | grep "\"UNIQUEMARKER\":\"FLAT\",\"CONTROLLABEL\":\"$1\"" |
    sed -n 's/.*"ORDER":\([0-9]*\).*/\1/p'
}
[ "$(order '?PANEL1')" = 4 ] || fail "?PANEL1 order $(order '?PANEL1')"
[ "$(order '?CANCELBUTTON')" = 5 ] || fail "?CANCELBUTTON order $(order '?CANCELBUTTON')"
[ "$(order '?STRING1')" = 6 ] || fail "?STRING1 order $(order '?STRING1')"
[ "$(order '?OKBUTTON')" = 22 ] || fail "?OKBUTTON order $(order '?OKBUTTON')"

# Records of the variant in other letter cases, and of a neighbouring marker and another one.
cat > "$work/extra.json" <<'JSON'
{"format":"twiqfile export","version":1,"procedure":"main","records":[
{"PROCEDURENAME":"main","UNIQUEMARKER":"flat","CONTROLLABEL":"?EXTRA","DESCRIPTION":"EXTRA"},
{"PROCEDURENAME":"main","UNIQUEMARKER":"FLATTER","CONTROLLABEL":"?EXTRA","DESCRIPTION":"EXTRA"},
{"PROCEDURENAME":"main","UNIQUEMARKER":"COLORS","CONTROLLABEL":"?EXTRA","DESCRIPTION":"EXTRA"}
]}
JSON
"$twiqfile" import "$file" "$work/extra.json" > /dev/null
[ "$(count FLAT)" -eq 23 ] || fail "$(count FLAT) FLAT records before the reset"
originals=$(count TWIQ_ORIGINAL)
{
  echo "$open_list"
  cat <<'SCRIPT'
answer message No "This will remove all the settings for the FLAT group.|Do you want to continue?"
click ?RESET
expect-window AllScreenFields$Window
answer message Yes "This will remove all the settings for the FLAT group.|Do you want to continue?"
answer message OK "Completed.|Please exit Twiq mode and reopen window."
click ?RESET
expect-no-window AllScreenFields$Window
window
key Esc
window "Control Window"
click ?OKBUTTON
wait
quit
SCRIPT
} > "$work/reset.script"
run "$work/reset.script"
[ "$(count FLAT)" -eq 0 ] || fail "$(count FLAT) FLAT records left"
[ "$(count TWIQ_ORIGINAL)" -eq "$originals" ] || fail "originals changed"
[ "$(count FLATTER)" -eq 1 ] || fail "FLATTER touched"
[ "$(count COLORS)" -eq 1 ] || fail "COLORS touched"
echo "1 passed, 0 failed"
