#!/usr/bin/env bash
# Writes the linker version script of an installed library: it exports the symbols of LIST
# (one mangled name a line) and those that the client objects take from the library's own
# objects, and nothing else. The clients are the project's code that is installed against the
# library (twiqlib, twiqfile): what they need must be exported or they cannot load. CI
# compares the installed library's exports with LIST, so a client's new need shows up there
# as a symbol to list (cmake/public_symbols.sh), never as a broken build.
# Usage: version_script.sh OUTPUT LIST LIBRARY_OBJECT... -- CLIENT_OBJECT...
set -euo pipefail
output="$1"
list="$2"
shift 2
library=()
while [ "$#" -gt 0 ] && [ "$1" != "--" ]; do library+=("$1"); shift; done
[ "$#" -gt 0 ] && shift
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
nm --defined-only --extern-only "${library[@]}" 2>/dev/null |
  awk 'NF == 3 && $2 ~ /^[TDBRVWu]$/ {print $3}' | sort -u > "$work/defined"
: > "$work/needed"
if [ "$#" -gt 0 ]; then
  nm --undefined-only "$@" 2>/dev/null | awk 'NF == 2 {print $2}' | sort -u > "$work/needed"
fi
{
  echo "{"
  echo "  global:"
  { cat "$list"; comm -12 "$work/defined" "$work/needed"; } | sort -u | sed 's/.*/    "&";/'
  echo "  local: *;"
  echo "};"
} > "$work/map"
# Rewritten only when it changes, so an unchanged script does not relink the library.
cmp -s "$work/map" "$output" 2>/dev/null || cp "$work/map" "$output"
