#!/usr/bin/env bash
# Checks the installed package as a host developer meets it. Installs BUILD_DIR into a fresh
# temporary prefix and moves the prefix elsewhere (everything must be found relative to its
# place), then:
#   - every installed header compiles on its own, and no internal header is installed;
#   - the installed libraries export exactly the symbols of their public_symbols.txt;
#   - the installed twiqfile runs from its folder, and its manual page is there;
#   - examples/minimal_host builds against the package twice, with find_package(Twiq) and
#     with pkg-config, with the compiler's default flags plus nothing but what the package
#     provides; each build runs headless under a script (edit mode by the hot key, a drag),
#     then again to see the change kept, and the installed twiqfile finds it in the file.
# Usage: check_install.sh BUILD_DIR
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "$1" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR="$work"
fail() { echo "check_install: FAIL: $*" >&2; exit 1; }
step() { echo "check_install: $*"; }

cmake --install "$build" --prefix "$work/installed" >/dev/null
mv "$work/installed" "$work/prefix"
prefix="$work/prefix"
pcdir="$(dirname "$(find "$prefix" -name twiqlib.pc)")"
export PKG_CONFIG_PATH="$pcdir"

step "installed headers compile alone; internal ones are not installed"
cflags="$(pkg-config --cflags twiqlib)"
case "$cflags" in *"$prefix"*) ;; *) fail "pkg-config points elsewhere: $cflags" ;; esac
headers="$(cd "$prefix/include/twiq" && find . -name '*.h' | sed 's|^\./||' | sort)"
for h in $headers; do
  # shellcheck disable=SC2086
  echo "#include <$h>" | c++ -fsyntax-only -x c++ $cflags - || fail "$h does not compile alone"
done
if echo "$headers" | grep -E '^runtime/(keyfile|display/(qt|headless))/'; then
  fail "internal headers are installed"
fi
echo "#include <twiq/twiq.h>" | cc -fsyntax-only -x c -I"$prefix/include/twiq" - ||
  fail "twiq.h does not compile as C"

step "the installed libraries export their public symbols and nothing else"
for entry in twiqrt:runtime twiqlib:twiqlib; do
  name="${entry%%:*}"
  list="$here/../${entry#*:}/public_symbols.txt"
  library="$(find "$prefix" -name "lib$name.so")"
  nm -D --defined-only "$library" | awk '{print $3}' | sort > "$work/$name.exported"
  diff -u <(sort "$list") "$work/$name.exported" ||
    fail "lib$name.so exports other symbols than ${entry#*:}/public_symbols.txt (+: exported, not listed; after a deliberate change: bash cmake/public_symbols.sh BUILD > runtime/public_symbols.txt)"
done

# Every symbol a program needs is bound when it starts, not when first called.
export LD_BIND_NOW=1

step "installed programs start against the installed libraries; the manual page is there"
"$prefix/bin/twiqfile" --version | grep -q "^twiqfile [0-9]" || fail "twiqfile --version"
[ -f "$prefix/share/man/man1/twiqfile.1" ] || fail "no manual page"
printf 'wait\nexpect-window Application\nquit\n' > "$work/start.script"
TWIQRT_DISPLAY="script:$work/start.script" "$prefix/bin/twiqdemo" || fail "twiqdemo does not start"

step "minimal_host with find_package(Twiq)"
cmake -S "$here/minimal_host" -B "$work/cmake-build" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/cmake-build" >/dev/null
mkdir "$work/by-cmake"
cp "$work/cmake-build/minimal_host" "$work/by-cmake/"

step "minimal_host with pkg-config"
mkdir "$work/by-pkg-config"
# shellcheck disable=SC2046
c++ "$here/minimal_host/main.cpp" $(pkg-config --cflags --libs twiqlib) \
  -o "$work/by-pkg-config/minimal_host"

for variant in by-cmake by-pkg-config; do
  step "$variant: edit mode under a script, then the change is kept"
  program="$work/$variant/minimal_host"
  (
    cd "$work"
    export LD_LIBRARY_PATH="$(pkg-config --variable=libdir twiqlib)"
    TWIQRT_DISPLAY="script:$here/minimal_host/customise.script" "$program" ||
      fail "$variant: customise script"
    TWIQRT_DISPLAY="script:$here/minimal_host/reopen.script" "$program" ||
      fail "$variant: the change is not shown again"
  )
  "$prefix/bin/twiqfile" list "$work/$variant/minimal_host.twiq" Customer |
    grep -qE '^Customer +STANDARD +\?CITY +ENTRY +72 +34 ' || fail "$variant: not stored"
done
step "ok"
