#!/usr/bin/env bash
# Runs every fuzz target in <dir> over its seed corpus in fuzz/corpus/<name>
# and then for <seconds> of new inputs. Fails on the first crash or report.
set -euo pipefail
binary_dir=$1
seconds=$2
root="$(cd "$(dirname "$0")/.." && pwd)"

shopt -s nullglob
for fuzzer in "$binary_dir"/fuzz_*; do
    [ -x "$fuzzer" ] || continue
    name=$(basename "$fuzzer")
    seeds="$root/fuzz/corpus/${name#fuzz_}"
    work=$(mktemp -d)
    echo "== $name: ${seconds}s over $seeds"
    "$fuzzer" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 -timeout=10 \
        -artifact_prefix="$work/" "$work" "$seeds"
    rm -rf "$work"
done
