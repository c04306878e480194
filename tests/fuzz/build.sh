#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan and UBSan) into a folder of their own, from
# only the sources each target needs.
#
#   bash tests/fuzz/build.sh [OUTPUT_DIR]      default: build-fuzz
set -euo pipefail
cd "$(dirname "$0")/../.."
out="${1:-build-fuzz}"
mkdir -p "$out"
cxx="${FUZZ_CXX:-clang++-14}"
flags=(-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -fno-omit-frame-pointer -ffunction-sections -fdata-sections -Wl,--gc-sections
       -DSQLITE_HAS_CODEC -I. $(pkg-config --cflags sqlcipher))
libs=($(pkg-config --libs sqlcipher) -lpthread)
keyfile=(runtime/keyfile/*.cpp)

build() {  # name, sources...
  local name="$1"; shift
  echo "fuzz: building $name"
  "$cxx" "${flags[@]}" "$@" "${libs[@]}" -o "$out/$name"
}

build filter_fuzzer tests/fuzz/filter_fuzzer.cpp "${keyfile[@]}"
build settings_file_fuzzer tests/fuzz/settings_file_fuzzer.cpp "${keyfile[@]}"
build import_fuzzer tests/fuzz/import_fuzzer.cpp tools/twiqfile/json.cpp \
  tools/twiqfile/record_json.cpp twiqlib/store/win_file.cpp twiqlib/store/win_record.cpp \
  runtime/value/json_text.cpp runtime/value/text.cpp "${keyfile[@]}"
# The script parser lives beside the script runner, which drives a whole runtime; the target
# links the parser's own needs and leaves the runner's unresolved (it never runs a script).
build script_fuzzer tests/fuzz/script_fuzzer.cpp runtime/display/headless/script.cpp \
  runtime/value/text.cpp runtime/event/keycodes.cpp runtime/dialog/dialog_request.cpp \
  runtime/window/property_codes.cpp \
  -fno-pie -no-pie -Wl,--unresolved-symbols=ignore-all
