#!/bin/bash
# SPDX-License-Identifier: MIT
# test_man_page_examples.sh PAGE BIN_DIR...: every command line of PAGE's EXAMPLES, as man
# renders it for a UTF-8 terminal, pasted into bash with the built programs first on PATH, runs
# and succeeds: it exits 0 having printed something, or, for one that keeps running (--follow,
# the window), it is still running after three seconds, having printed its first line where it
# prints. The window's lines run under a private X server (xvfb-run).
set -u
page=$1
shift
bin_path=$(IFS=:; echo "$*")
export PATH="$bin_path:$PATH"
status=0

examples=$(LC_ALL=C.UTF-8 MANWIDTH=250 man -l "$page" 2>/dev/null |
  sed -n '/^EXAMPLES$/,/^[A-Z]/p' | grep -E '^       [^ ]' | sed 's/^       //')
[ -n "$examples" ] || { echo "$page: no examples found"; exit 1; }

out=$(mktemp)
trap 'rm -f "$out"' EXIT
while IFS= read -r example; do
  if LC_ALL=C grep -q '[^ -~]' <<<"$example"; then
    echo "not plain ASCII, would not paste: $example"
    status=1
    continue
  fi
  window=false
  [[ " $example " =~ [\ =]varidiv\  ]] && window=true
  keeps_running=$window
  [[ $example == *--follow* ]] && keeps_running=true
  if $window; then
    # -a from a display number of this process's own, away from the low numbers that the other
    # tests' servers take in parallel, so that two servers do not race for one display.
    xvfb-run -a -n $((1000 + $$ % 4000)) timeout 3 bash -o pipefail -c "$example" >"$out" 2>&1 </dev/null
  else
    timeout 3 bash -o pipefail -c "$example" >"$out" 2>&1 </dev/null
  fi
  result=$?
  if $keeps_running; then
    ok=$([ "$result" -eq 124 ] && { $window || [ -s "$out" ]; } && echo yes)
  else
    ok=$([ "$result" -eq 0 ] && [ -s "$out" ] && echo yes)
  fi
  if [ "$ok" != yes ]; then
    echo "example failed (exit $result): $example"
    sed 's/^/  | /' "$out" | head -5
    status=1
  else
    echo "ran: $example"
  fi
done <<<"$examples"
exit $status
