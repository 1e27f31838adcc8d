#!/usr/bin/env bash
# A fuzz campaign: every target in turn, each on one core for the same time, growing its corpus
# under the build folder (seeded from fuzz/corpus/) and keeping any crash there; then a table of
# what each did: inputs per second of the clock and per second of the core's time (the fairer
# figure where other work shares the machine), inputs in all, peak memory, and the load average
# at its end.
#
#   fuzz/campaign.sh [SECONDS_PER_TARGET] [CORE]        (defaults: 900 seconds, core 0)
#
# Build the targets first (see README.md here). VELORINE_FUZZ_BUILD names another build folder.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VELORINE_FUZZ_BUILD:-$root/build/fuzz}"
seconds="${1:-900}"
core="${2:-0}"

# Each target with its seed folder under fuzz/corpus/ and the longest input it is given.
targets=(
  "xlsx_reader_fuzzer xlsx 4096"
  "workbook_import_fuzzer workbook 4096"
  "csv_reader_fuzzer csv 4096"
  "backup_decoder_fuzzer backup 16384"
  "thumbnail_decoder_fuzzer thumbnail 65536"
  "thumbnailer_frames_fuzzer frames 4096"
)

results=()
for line in "${targets[@]}"; do
  read -r target seeds length <<< "$line"
  corpus="$build/fuzz-corpus/$target"
  artifacts="$build/fuzz-artifacts/$target"
  mkdir -p "$corpus" "$artifacts"
  cp -n "$root/fuzz/corpus/$seeds/"* "$corpus/" 2>/dev/null || true
  log="$build/fuzz-artifacts/$target.log"
  echo "$target: $seconds s on core $core" >&2
  TIMEFORMAT='%U %S'
  # The target's own writes to standard error are dropped (-close_fd_mask=2): the image
  # libraries report every damaged input there themselves (libpng's "libpng error: ..."), past
  # Qt's message handler. libFuzzer's lines and the sanitizers' reports still reach the log.
  cpu="$( { time taskset -c "$core" "$build/fuzz/$target" -max_total_time="$seconds" -max_len="$length" \
    -close_fd_mask=2 -print_final_stats=1 -artifact_prefix="$artifacts/" "$corpus" > "$log" 2>&1 \
    || echo "$target stopped early: see $log" >&2; } 2>&1 )"
  stat() { sed -n "s/^stat::$1: *//p" "$log"; }
  inputs="$(stat number_of_executed_units)"
  perCPUSecond="$(awk -v inputs="$inputs" -v cpu="$cpu" 'BEGIN { split(cpu, t, " "); printf "%d", inputs / (t[1] + t[2]) }')"
  results+=("$(printf '%-24s %10s %10s %12s %10s   %s' "$target" "$(stat average_exec_per_sec)" "$perCPUSecond" \
    "$inputs" "$(stat peak_rss_mb) MB" "$(cut -d' ' -f1-3 /proc/loadavg)")")
done

printf '%-24s %10s %10s %12s %10s   %s\n' target inputs/s per-cpu-s inputs peak "load average"
printf '%s\n' "${results[@]}"
