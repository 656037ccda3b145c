#!/bin/bash
# SPDX-License-Identifier: MIT
# test_term_completions.sh VARIDIV_TERM COMPLETIONS_DIR: every option that `varidiv-term --help`
# lists is offered by the bash completion after "-" and named by the zsh and fish ones, and
# none of them offers an option that the help does not list.
set -u
term=$1
dir=$2
status=0

help_options=$("$term" --help | grep -oE '^ +(-[a-z0-9], )?--[a-z][a-z0-9-]*|^ +-[a-z0-9]' |
  grep -oE -- '--?[a-z0-9][a-z0-9-]*' | sort -u)
[ -n "$help_options" ] || { echo "no options found in --help"; exit 1; }

# shellcheck disable=SC1091
source "$dir/varidiv-term.bash"
COMP_WORDS=(varidiv-term -)
COMP_CWORD=1
_varidiv_term
bash_options=$(printf '%s\n' "${COMPREPLY[@]}" | sort -u)
# zsh's option descriptions less their exclusion lists (in parentheses) and descriptions (in brackets).
zsh_options=$(grep -v '^#' "$dir/_varidiv-term" | sed -e 's/([^)]*)//g' -e 's/\[[^]]*\]//g' |
  grep -oE -- "(^|[ ',{])--?[a-z0-9][a-z0-9-]*" | grep -oE -- '--?[a-z0-9][a-z0-9-]*' | grep -v -- '^-s$' |
  sort -u)
fish_options=$( (grep -oE -- ' -l [a-z0-9-]+' "$dir/varidiv-term.fish" | sed 's/ -l /--/'
  grep -oE -- ' -s [a-z0-9]' "$dir/varidiv-term.fish" | sed 's/ -s /-/') | sort -u)

for shell in bash zsh fish; do
  eval "offered=\$${shell}_options"
  if [ "$offered" != "$help_options" ]; then
    echo "the $shell completion differs from --help (< help, > $shell):"
    diff <(echo "$help_options") <(echo "$offered") | grep '^[<>]'
    status=1
  fi
done
exit $status
