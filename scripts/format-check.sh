#!/usr/bin/env bash
# Checks that the C++ files changed since a base revision follow .clang-format.
#
#   scripts/format-check.sh [--lines] [--fix] [base]     (base defaults to main)
#
# By default every changed file is checked as a whole. --lines checks only the
# lines the change touches (for a tree that is not formatted yet); --fix rewrites
# instead of reporting. Files are compared in the working tree, so uncommitted
# edits count. Exit status 0 when everything is formatted, 1 otherwise.
set -euo pipefail

mode=files
fix=0
base=main
for arg in "$@"; do
    case "$arg" in
        --lines) mode=lines ;;
        --fix) fix=1 ;;
        -h|--help) sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        -*) echo "format-check: unknown option '$arg'" >&2; exit 2 ;;
        *) base=$arg ;;
    esac
done

cd "$(git rev-parse --show-toplevel)"
clang_format=${CLANG_FORMAT:-clang-format}
if ! command -v "$clang_format" >/dev/null 2>&1; then
    echo "format-check: $clang_format is not installed" >&2
    exit 2
fi
merge_base=$(git merge-base "$base" HEAD)

if [ "$mode" = lines ]; then
    format_diff=${CLANG_FORMAT_DIFF:-clang-format-diff}
    if [ "$fix" = 1 ]; then
        git diff -U0 --no-color "$merge_base" -- '*.cpp' '*.h' | "$format_diff" -p1 -i -binary "$clang_format"
        exit 0
    fi
    out=$(git diff -U0 --no-color "$merge_base" -- '*.cpp' '*.h' | "$format_diff" -p1 -binary "$clang_format")
    if [ -n "$out" ]; then
        printf '%s\n' "$out"
        echo "format-check: changed lines are not formatted; run scripts/format-check.sh --lines --fix $base" >&2
        exit 1
    fi
    exit 0
fi

mapfile -t files < <(git diff --name-only --diff-filter=ACMR "$merge_base" -- '*.cpp' '*.h')
unformatted=()
for f in "${files[@]}"; do
    [ -f "$f" ] || continue
    if [ "$fix" = 1 ]; then
        "$clang_format" -i "$f"
    elif ! "$clang_format" --dry-run --Werror "$f" >/dev/null 2>&1; then
        unformatted+=("$f")
    fi
done
if [ "${#unformatted[@]}" -gt 0 ]; then
    printf 'not formatted: %s\n' "${unformatted[@]}"
    echo "format-check: run scripts/format-check.sh --fix $base" >&2
    exit 1
fi
exit 0
