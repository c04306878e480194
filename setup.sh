#!/usr/bin/env bash
# Sets up a Debian 12 machine for Twiq, builds it, and runs the demo or the tests.
#
#   bash setup.sh demo    install what is missing, build (release), run twiqdemo
#   bash setup.sh test    install what is missing, build with ASan+UBSan, run every test
#   bash setup.sh build   install what is missing and build (release) only
#   bash setup.sh tsan    install what is missing, build the threading tests with ThreadSanitizer
#                         (build-tsan/, headless only) and run them
#   bash setup.sh fuzz    install clang, build the libFuzzer targets (build-fuzz/) and run each
#                         for FUZZ_SECONDS (default 60) from its seed corpus in tests/fuzz/
#   bash setup.sh package install what is missing, build (release, without tests), install
#                         into a temporary prefix and build and run examples/ against it
#
# Environment: JOBS (parallel build jobs, default: number of cores).
set -euo pipefail
cd "$(dirname "$0")"

packages=(build-essential cmake pkg-config git libsqlcipher-dev libfontconfig-dev
          qt6-base-dev libgtest-dev libgmock-dev googletest libbenchmark-dev
          xvfb xdotool imagemagick)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "setup: installing ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

jobs="${JOBS:-$(nproc)}"

configure_and_build() {  # dir, extra cmake args... [-- targets...]
  local dir="$1"; shift
  local args=() targets=()
  while [ "$#" -gt 0 ] && [ "$1" != "--" ]; do args+=("$1"); shift; done
  [ "$#" -gt 0 ] && shift && targets=(--target "$@")
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${args[@]}" >/dev/null
  cmake --build "$dir" -j "$jobs" "${targets[@]}"
}

# The programs without the tests and benchmarks: what the demo runs and what is installed.
programs_only=(-DTWIQ_BUILD_TESTS=OFF -DTWIQ_BUILD_BENCH=OFF)

# The test programs that run threads against each other.
tsan_tests=(test_runtime_event test_runtime_display test_twiqlib_editor test_e2e twiqdemo twiqfile)

what="${1:-demo}"
case "$what" in
  demo)
    install_missing
    configure_and_build build "${programs_only[@]}" -- twiqdemo twiqfile
    exec ./twiqdemo/run-demo build
    ;;
  build)
    install_missing
    configure_and_build build
    ;;
  test)
    install_missing
    configure_and_build build-asan -DTWIQ_SANITIZE=address -DTWIQ_WERROR=ON
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"
    export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
    ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 600
    ;;
  package)
    install_missing
    configure_and_build build-package "${programs_only[@]}" -DTWIQ_WERROR=ON
    bash examples/check_install.sh build-package
    ;;
  tsan)
    # The threading tests (runtime threads, events, the headless display, the editor's shared
    # recall record, Control Windows on several threads) under ThreadSanitizer.
    install_missing
    configure_and_build build-tsan -DTWIQ_SANITIZE=thread -DTWIQ_WITH_QT=OFF -DTWIQ_BUILD_BENCH=OFF \
      -DTWIQ_WERROR=ON -- "${tsan_tests[@]}"
    export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
    export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
    ctest --test-dir build-tsan --output-on-failure -j "$jobs" --timeout 600 -E '^e2e[.]|_NOT_BUILT$'
    ;;
  fuzz)
    packages+=(clang-14 libclang-rt-14-dev)
    install_missing
    exec bash tests/fuzz/run.sh "${FUZZ_SECONDS:-60}"
    ;;
  *)
    echo "usage: bash setup.sh demo|test|build|package|tsan|fuzz" >&2
    exit 2
    ;;
esac
