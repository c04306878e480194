# Sourced by the end-to-end scripts that play the real twiqdemo under the scripted user:
# a private copy of the program in a temporary folder (removed on exit), so its settings file
# ($file, beside the copy) starts absent, and two helpers.
#   fail TEXT    prints FAIL and stops the test
#   run SCRIPT   runs the demo on the headless display playing SCRIPT; a failed script stops
#                the test with the program's output
# Expects $demo (the built twiqdemo); sets $work and $file.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR="$work"
cp "$demo" "$work/twiqdemo"
file="$work/twiqdemo.twiq"
fail() { echo "FAIL: $*"; exit 1; }
run() { TWIQRT_DISPLAY="script:$1" "$work/twiqdemo" > "$work/out" 2>&1 || { cat "$work/out"; fail "$1"; }; }
