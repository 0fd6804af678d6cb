#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fuzzes each libFuzzer target in tests/fuzz for a while (60 s each by default) from its seed
# corpus, under AddressSanitizer (leaks included) and UndefinedBehaviorSanitizer. A crash, a
# sanitizer report, a leak, a timeout or an allocation beyond the limit fails the stage.
#   TESKRA_FUZZ_SECONDS   time per target
#   TESKRA_FUZZ_BUILD     build folder (default build-fuzz)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
source "$root/scripts/setup.sh"
build="${TESKRA_FUZZ_BUILD:-$root/build-fuzz}"
seconds="${TESKRA_FUZZ_SECONDS:-60}"

teskra_configure_clang "$build" -DTESKRA_FUZZ=ON
targets=()
for source in "$root"/tests/fuzz/fuzz_*.cpp; do
    targets+=("$(basename "$source" .cpp)")
done
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"

export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for target in "${targets[@]}"; do
    # New inputs go to a scratch corpus; the committed seeds stay as they are.
    mkdir -p "$work/$target"
    echo "--- $target: ${seconds} s"
    mkdir -p "$build/fuzz-artifacts"
    if ! "$build/tests/fuzz/$target" -max_total_time="$seconds" -timeout=10 -malloc_limit_mb=64 \
        -rss_limit_mb=1024 -detect_leaks=1 -print_final_stats=1 -artifact_prefix="$build/fuzz-artifacts/$target-" \
        "$work/$target" "$root/tests/fuzz/corpus/$target" >"$work/$target.log" 2>&1; then
        tail -n 60 "$work/$target.log"
        echo "$target failed: the input is in $build/fuzz-artifacts/"
        exit 1
    fi
    grep -E '^(#[0-9]+.*DONE|stat::number_of_executed_units|stat::peak_rss_mb|Done )' "$work/$target.log" || true
done
