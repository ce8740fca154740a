#!/usr/bin/env bash
# Builds the libFuzzer harnesses of the file readers (fuzz/, in build-fuzz/ or
# $K3_FUZZ_BUILD_DIR) and runs each over the shipped files as seeds.
#
#   scripts/fuzz.sh                   every harness for $K3_FUZZ_RUNS inputs (default 1000000)
#   scripts/fuzz.sh --smoke           every harness for $K3_FUZZ_SMOKE_RUNS inputs (default 5000),
#                                     from the seeds only; fails on any finding
#   scripts/fuzz.sh [--smoke] NAME... only the harnesses named (hwdef keycodes profile config
#                                     language macro autoprofile)
#
# The smoke run starts from a fixed random seed ($K3_FUZZ_SEED, default 1), so a
# failure in CI repeats on any machine; the long runs take a new one unless it is set.
# K3_FUZZ_JOBS harnesses run at a time (default 1). Grown corpora, logs and
# findings (crash-*, timeout-*, leak-*, oom-*) stay in $K3_FUZZ_WORK (default
# <build>/fuzz-work); a finding worth keeping goes to fuzz/seeds/<name>/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${K3_FUZZ_BUILD_DIR:-$root/build-fuzz}
work=${K3_FUZZ_WORK:-$build/fuzz-work}
jobs=${K3_FUZZ_JOBS:-1}
smoke=0
names=()
for arg in "$@"; do
    case "$arg" in
        --smoke) smoke=1 ;;
        -h|--help) sed -n '2,17p' "$0"; exit 0 ;;
        *) names+=("$arg") ;;
    esac
done
[ ${#names[@]} -gt 0 ] || names=(hwdef keycodes profile config language macro autoprofile)
seed_arg=()
if [ "$smoke" = 1 ]; then
    runs=${K3_FUZZ_SMOKE_RUNS:-5000}
    seed_arg=(-seed="${K3_FUZZ_SEED:-1}")
else
    runs=${K3_FUZZ_RUNS:-1000000}
    [ -n "${K3_FUZZ_SEED:-}" ] && seed_arg=(-seed="$K3_FUZZ_SEED")
fi

CC=${CC:-clang} CXX=${CXX:-clang++} cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DK3_FUZZ=ON -DK3_BUILD_TESTS=OFF -DK3_BUILD_BENCH=OFF >/dev/null
targets=()
for n in "${names[@]}"; do targets+=("fuzz_$n"); done
cmake --build "$build" -j2 --target "${targets[@]}" >"$build/fuzz-build.log" 2>&1 ||
    { tail -40 "$build/fuzz-build.log"; exit 1; }

# Qt's libraries are not instrumented: allocations they keep for the process
# (fonts, the platform plugin, caches) show as leaks when the process ends.
# Leaks are still looked for after every input (libFuzzer's -detect_leaks),
# where they come from the readers; only the final report at exit is off.
# The quarantine of freed memory is smaller than the default 256 MB: with Qt's
# many short-lived allocations the default lets the resident size climb past
# libFuzzer's limit over a million inputs (it stays flat without a quarantine).
# Allocation stacks are kept 8 frames deep: recording 30 costs a tenth of the pace.
# K3_FUZZ_ASAN_OPTIONS adds to these (options set for other runs are not inherited).
export ASAN_OPTIONS=leak_check_at_exit=0:abort_on_error=1:quarantine_size_mb=32:malloc_context_size=8${K3_FUZZ_ASAN_OPTIONS:+:$K3_FUZZ_ASAN_OPTIONS}
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

staged=${K3_BUILD_DIR:-$root/build}/bin/modules   # the runtime folder of a normal build, when there is one
data=$root/data

# Seeds: the shipped file(s) of the harness's kind, the staged runtime files of
# that kind, and fuzz/seeds/<name>/ (hand-made cases and kept findings).
seed() {
    local name=$1 dir=$2 f
    case "$name" in
        hwdef) cp "$data/setting/HWDef.bin" "$dir/" ;;
        keycodes) cp "$data/setting/KeyCodeDef.bin" "$dir/" ;;
        profile)
            # Odd sizes take the import's way, even sizes the default profile's.
            cp "$data/setting/pD.bin" "$dir/"
            { cat "$data/setting/pD.bin"; echo; } >"$dir/pD-other-size.bin"
            for f in "$staged"/setting/p[0-9]*.bin; do [ -f "$f" ] && cp "$f" "$dir/staged-$(basename "$f")"; done ;;
        config)
            cp "$data/setting/apConfigD.bin" "$dir/"
            [ -f "$staged/setting/apConfig.bin" ] && cp "$staged/setting/apConfig.bin" "$dir/staged-apConfig.bin" ;;
        language)
            # The harness takes the first six bytes as the file's code.
            for f in "$data"/i18n/lang_*.ini; do
                f=$(basename "$f" .ini)
                { printf '%s' "${f#lang_}"; cat "$data/i18n/$f.ini"; } >"$dir/$f"
            done ;;
        macro)
            for f in "$staged"/macro/*.bin; do [ -f "$f" ] && cp "$f" "$dir/staged-$(basename "$f" | tr ' ' _)"; done ;;
    esac
    if [ -d "$root/fuzz/seeds/$name" ]; then
        cp "$root/fuzz/seeds/$name"/* "$dir/" 2>/dev/null || true
    fi
}

run_one() {
    local name=$1 corpus out tmp log rc=0
    out=$work/$name
    corpus=$out/corpus
    if [ "$smoke" = 1 ]; then
        out=$work/smoke-$name
        corpus=$out/corpus
        rm -rf "$out"
    fi
    # The private runtime folder lies in memory where it can: the readers'
    # replacing writes sync to disk, which would otherwise set the pace.
    tmp=$(mktemp -d "${K3_FUZZ_TMP:-$( [ -w /dev/shm ] && echo /dev/shm || echo "${TMPDIR:-/tmp}")}/k3fuzz-$name-XXXXXX")
    log=$out/log.txt
    mkdir -p "$corpus" "$out/findings"
    seed "$name" "$corpus"
    # The harness makes its private runtime folder under TMPDIR; a crashed run
    # leaves it behind, so the whole folder goes afterwards.
    (cd "$out" && TMPDIR=$tmp "$build/bin/fuzz_$name" "$corpus" -runs="$runs" "${seed_arg[@]}" \
        -dict="$root/fuzz/ini.dict" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$out/findings/" >"$log" 2>&1) || rc=$?
    rm -rf "$tmp"
    local executed speed cov ft findings
    executed=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
    cov=$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -1)
    findings=$(find "$out/findings" -type f | wc -l)
    printf '%-9s inputs %-9s exec/s %-6s %-20s findings %s (exit %s)\n' \
        "$name" "${executed:-?}" "${speed:-?}" "${cov:-?}" "$findings" "$rc"
    if [ "$rc" != 0 ] || [ "$findings" != 0 ]; then
        grep -E 'ERROR:|SUMMARY:|k3 fuzz check failed|^    #[0-9]+ ' "$log" | head -30 || true
        echo "  log: $log; findings: $out/findings"
        return 1
    fi
}

mkdir -p "$work"
echo "fuzzing ${names[*]}: $runs inputs each, $jobs at a time; work folder $work"
start=$SECONDS
failed=0
pids=()
results=()
for n in "${names[@]}"; do
    (run_one "$n" >"$work/$n.summary" 2>&1) &
    pids+=($!)
    results+=("$work/$n.summary")
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 1; done
done
for i in "${!pids[@]}"; do
    wait "${pids[$i]}" || failed=1
    cat "${results[$i]}"
done
echo "fuzzing took $((SECONDS - start)) s"
exit $failed
