#!/bin/sh
# SPDX-License-Identifier: MIT
# tests/test_catalogs_complete.sh SOURCE_DIR: every catalog of po/LINGUAS is complete against the
# texts of the sources as they are now: the template made anew by po/make-pot has no text that
# the committed one lacks, and each catalog translates every text of it, none fuzzy, and passes
# msgfmt --check.
set -eu
cd "$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
po/make-pot "$work/fresh.pot"
if ! msgcmp --use-untranslated po/varidiv.pot "$work/fresh.pot" 2>"$work/cmp"; then
  echo "po/varidiv.pot lacks texts of the sources (make pot makes it anew):"; cat "$work/cmp"
  status=1
fi
for lang in $(grep -v '^#' po/LINGUAS); do
  if ! msgfmt --check --output-file=/dev/null "po/$lang.po"; then
    echo "po/$lang.po: msgfmt --check fails"; status=1
  fi
  if ! msgcmp "po/$lang.po" "$work/fresh.pot" 2>"$work/cmp"; then
    echo "po/$lang.po: untranslated texts:"; cat "$work/cmp"; status=1
  fi
  fuzzy=$(msgattrib --only-fuzzy --no-obsolete "po/$lang.po" | grep -c '^msgid' || true)
  if [ "$fuzzy" -gt 0 ]; then
    echo "po/$lang.po: $fuzzy fuzzy entries"; status=1
  fi
done
[ "$status" -eq 0 ] && echo "every catalog is complete"
exit "$status"
