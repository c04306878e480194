#!/usr/bin/env bash
# Prints the symbols the installed runtime library exports (runtime/public_symbols.txt), from
# a build tree built without sanitizers:
#   - what the installed headers' own sources define (functions, data, and the vtables and
#     typeinfo of classes a host may derive from), and
#   - what the runtime's clients in this tree take from it: twiqlib, twiqdemo and twiqfile.
# Run it after changing the runtime's public headers or what twiqlib uses of the runtime:
#   bash cmake/public_symbols.sh build > runtime/public_symbols.txt
set -euo pipefail
build="$(cd "$1" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/prefix" --component Unspecified >/dev/null
defined() { nm -D --defined-only "$1" | awk '{print $3}' | sort -u; }
undefined() { nm -D --undefined-only "$1" | awk '{print $2}' | sort -u; }
defined "$build/runtime/libtwiqrt.so" > "$work/runtime"
{
  for client in twiqlib/libtwiqlib.so twiqdemo/twiqdemo tools/twiqfile/twiqfile; do
    undefined "$build/$client" | comm -12 "$work/runtime" -
  done
  (cd "$work/prefix/include/twiq" && find runtime -name '*.h') | sed 's|\.h$|.cpp.o|; s|^runtime/||' |
    while read -r object; do
      object="$build/runtime/CMakeFiles/twiqrt.dir/$object"
      [ -f "$object" ] || continue
      nm --defined-only --extern-only "$object" |
        awk '$2 ~ /^[TDBR]$/ || ($2 ~ /^[VW]$/ && $3 ~ /^_ZT[VIS]N2rt/) {print $3}'
    done | sort -u | comm -12 "$work/runtime" -
} | sort -u
