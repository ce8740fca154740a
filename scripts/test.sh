#!/usr/bin/env bash
# Sets up, builds and runs every test: the whole suite on a normal build, then
# the C++ tests again on an AddressSanitizer + UndefinedBehaviorSanitizer build,
# then a short libFuzzer run of the file readers (scripts/fuzz.sh --smoke).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup-deps.sh"

export K3_BUILD_DIR=${K3_BUILD_DIR:-$root/build}
"$root/scripts/build.sh"
# Two tests at a time (the machines have two cores); tests keep their files,
# displays and runtime folders apart.
(cd "$K3_BUILD_DIR" && ctest -j2 --output-on-failure --timeout 600)

if [ "${K3_SKIP_SANITIZE:-0}" != 1 ]; then
    # Qt's own libraries are not instrumented; leaks inside them are not ours to fix.
    export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    export K3_BUILD_DIR=$root/build-sanitize
    K3_BUILD_TYPE=Debug "$root/scripts/build.sh" -DK3_SANITIZE=ON -DK3_BUILD_BENCH=OFF
    # The C++ tests; the QML and whole-program tests ran above.
    (cd "$K3_BUILD_DIR" && ctest -j2 --output-on-failure --timeout 900 -E "^(qml_|e2e_)")
fi

if [ "${K3_SKIP_FUZZ:-0}" != 1 ]; then
    # The file readers under libFuzzer for a few thousand inputs each, from the
    # shipped files (clang build in build-fuzz/); any finding fails the run.
    "$root/scripts/fuzz.sh" --smoke
fi
