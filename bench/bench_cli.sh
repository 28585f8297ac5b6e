#!/usr/bin/env bash
# Whole runs of osearch-search (process start to exit) on the built library, timed by hyperfine
# beside diatheke on SWORD's KJV (the module the Bible store is built from) and ripgrep over a text
# dump of the same pages; then the resident memory of a Bible run. Says each figure beside its goal.
#   bench/bench_cli.sh <Release build folder>
# Needs scripts/bootstrap --bench (hyperfine, diatheke, ripgrep, GNU time).
set -euo pipefail
out=${1:?build folder}
search="$out/bin/osearch-search"
library="$out/share/osearch"
module=${OSEARCH_BENCH_SWORD_MODULE:-engKJV2006eb}
for tool in hyperfine diatheke rg /usr/bin/time sqlite3; do
  command -v "$tool" >/dev/null || { echo "bench_cli: $tool is missing: run scripts/bootstrap --bench" >&2; exit 2; }
done
work="$out/bench-stores/cli"
mkdir -p "$work"
# The Bible's pages, one a line, for ripgrep: the same text the stores hold.
sqlite3 "$library/Bible.mdb" "SELECT replace(holytext, char(10), ' ') FROM holytext ORDER BY \"index\"" \
  >"$work/bible-pages.txt"
# The same question everywhere: the pages (or verses) holding both words.
query=(faith AND grace)
rg_pattern='(?i)faith.*grace|grace.*faith'
# The built library's sample-text collections hold "faith" and "grace" on most of their pages (3,500
# found pages beside the Bible's 45), so -c all is timed on a query of the Bible's alone as well.
rare=(shepherd AND sheep)
# The same answer first: ripgrep's lines are osearch-search's found pages.
pages=$("$search" --library "$library" -c Bible --count --json "${query[@]}" | sed 's/.*"pages":\([0-9]*\).*/\1/')
lines=$(rg -c "$rg_pattern" "$work/bible-pages.txt")
echo "found pages: osearch-search $pages, rg $lines lines"
diatheke -b "$module" -s multiword -k faith grace | tail -c 80
echo

# -c all searches the collections on threads at once: its figure depends on how busy the machine is.
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"
hyperfine --warmup 3 --min-runs 20 --shell=none --export-csv "$work/runs.csv" \
  -n "osearch-search Bible" "$search --library $library -c Bible ${query[*]}" \
  -n "osearch-search Bible --count" "$search --library $library -c Bible --count ${query[*]}" \
  -n "osearch-search all" "$search --library $library -c all ${query[*]}" \
  -n "osearch-search all --count" "$search --library $library -c all --count ${query[*]}" \
  -n "osearch-search Bible rare" "$search --library $library -c Bible ${rare[*]}" \
  -n "osearch-search all rare" "$search --library $library -c all ${rare[*]}" \
  -n "diatheke" "diatheke -b $module -s multiword -k faith grace" \
  -n "rg -c" "rg -c $rg_pattern $work/bible-pages.txt"

mean() { awk -F, -v name="$1" '$1 == name { print $2 * 1000; found = 1 } END { if (!found) exit 1 }' "$work/runs.csv"; }
# User and system time of a run, all its threads together.
cpu() { awk -F, -v name="$1" '$1 == name { print ($5 + $6) * 1000; found = 1 } END { if (!found) exit 1 }' "$work/runs.csv"; }
bible=$(mean "osearch-search Bible")
all=$(mean "osearch-search all")
bible_rare=$(mean "osearch-search Bible rare")
all_rare=$(mean "osearch-search all rare")
diatheke_ms=$(mean "diatheke")
rg_ms=$(mean "rg -c")
rss=$(/usr/bin/time -f %M "$search" --library "$library" -c Bible "${query[@]}" 2>&1 >/dev/null | tail -1)
goal() { # figure, goal, text
  if awk -v a="$1" -v b="$2" 'BEGIN { exit !(a <= b) }'; then echo "met:    $3"; else echo "missed: $3"; fi
}
echo
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
printf 'osearch-search -c Bible: %.1f ms; diatheke: %.1f ms; rg -c: %.1f ms; -c all: %.1f ms (CPU %.1f ms); RSS %d KB\n' \
  "$bible" "$diatheke_ms" "$rg_ms" "$all" "$(cpu "osearch-search all")" "$rss"
goal "$bible" "$(awk -v d="$diatheke_ms" 'BEGIN { print d / 20 }')" \
  "at most 1/20 of diatheke's time ($(awk -v a="$bible" -v d="$diatheke_ms" 'BEGIN { printf "1/%.0f", d / a }'))"
goal "$bible" "$(awk -v r="$rg_ms" 'BEGIN { print r * 3 }')" \
  "within 3x of ripgrep's ($(awk -v a="$bible" -v r="$rg_ms" 'BEGIN { printf "%.2fx", a / r }'))"
goal "$all" "$(awk -v b="$bible" 'BEGIN { print b * 2 }')" \
  "-c all at most 2x the Bible alone ($(awk -v a="$all" -v b="$bible" 'BEGIN { printf "%.2fx", a / b }'))"
goal "$all_rare" "$(awk -v b="$bible_rare" 'BEGIN { print b * 2 }')" \
  "-c all at most 2x the Bible alone, ${rare[*]} ($(awk -v a="$all_rare" -v b="$bible_rare" 'BEGIN { printf "%.2fx", a / b }'))"
goal "$rss" 30720 "resident memory of a Bible run at most 30 MB ($rss KB)"
