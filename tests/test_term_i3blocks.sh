#!/bin/bash
# SPDX-License-Identifier: MIT
# test_term_i3blocks.sh VARIDIV_TERM: varidiv-term --i3blocks as i3blocks itself runs it with
# format=json, once (interval=once) and kept running (--follow, interval=persist): the bar that
# i3blocks writes (i3bar's protocol) shows each block's full_text, short_text and color as
# varidiv-term printed them.
set -u
term=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
at=2026-12-24T01:29:47Z   # the full moon's day, which has a colour
cat >"$dir/config" <<CONFIG
[once]
command=TZ=UTC $term --i3blocks --at $at
format=json
interval=once

[follow]
command=TZ=UTC $term --i3blocks --follow --format '{phase_name}, full in {until_full}'
format=json
interval=persist
CONFIG

timeout 3 i3blocks -c "$dir/config" </dev/null >"$dir/bar" 2>"$dir/err"
[ "$(head -1 "$dir/bar" | jq -c .version)" = 1 ] || { echo "no i3bar header:"; cat "$dir/bar" "$dir/err"; exit 1; }
# The last complete status line: a JSON array of the blocks, after a comma from the second on.
last=$(grep '^,\[' "$dir/bar" | tail -1 | sed 's/^,//')
[ -n "$last" ] || { echo "i3blocks wrote no status line:"; cat "$dir/bar" "$dir/err"; exit 1; }

status=0
expect() {   # expect NAME KEY VALUE: block NAME of the last line has KEY = VALUE (JSON)
  local got
  got=$(jq -c --arg name "$1" --arg key "$2" '.[] | select(.name == $name) | .[$key]' <<<"$last")
  if [ "$got" != "$3" ]; then
    echo "block $1: $2 is ${got:-missing}, expected $3"
    status=1
  fi
}
once=$(TZ=UTC "$term" --i3blocks --at "$at")
expect once full_text "$(jq -c .full_text <<<"$once")"
expect once short_text "$(jq -c .short_text <<<"$once")"
expect once color '"#FFD75F"'
now=$(TZ=UTC "$term" --i3blocks --format '{phase_name}, full in {until_full}')
expect follow short_text "$(jq -c .short_text <<<"$now")"
follow_text=$(jq -r '.[] | select(.name == "follow") | .full_text' <<<"$last")
[[ $follow_text == *", full in "* ]] || { echo "block follow: full_text '$follow_text'"; status=1; }
[ $status -eq 0 ] && echo "i3blocks shows: $last"
exit $status
