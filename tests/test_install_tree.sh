#!/bin/bash
# SPDX-License-Identifier: MIT
# test_install_tree.sh SCRIPTS CMAKE WORK: scripts/install-tree and scripts/uninstall-tree on a
# small CMake project of three files, made in WORK:
#   - a DESTDIR with a space, $, a backtick, both quotes and ';' and a prefix with a space install
#     where they say and uninstall wholly; no backtick command runs;
#   - into a DESTDIR without even the prefix, uninstall removes every directory it made;
#   - a DESTDIR with a backslash or a newline is refused, nothing written;
#   - uninstall leaves a file under a directory replaced by a symbolic link, a file replaced by a
#     link, and a file replaced by a directory, names them and fails; once the directory is real
#     again, a second uninstall removes what is left.
set -u
scripts=$(realpath "$1")
cmake=$2
work=$3
status=0
fail() {
  echo "FAILED: $*"
  status=1
}
rm -rf "$work"
mkdir -p "$work/project"
cd "$work" || exit 1
cat >project/CMakeLists.txt <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(small NONE)
install(FILES CMakeLists.txt RENAME tool DESTINATION bin)
install(FILES CMakeLists.txt RENAME README.md DESTINATION share/doc/small)
install(FILES CMakeLists.txt RENAME small.txt DESTINATION share/small)
CMAKE
prefix="/opt/my moon"
"$cmake" -S project -B tree -DCMAKE_INSTALL_PREFIX="$prefix" >/dev/null || exit 1

stage="$work/st a \$HOME \`touch $work/ran\` \"q\" 'p' ;x"
mkdir -p "$stage/opt/my moon/share"
echo kept >"$stage/opt/my moon/share/other.txt"
listing() { (cd "$stage" && find . | sort); }
before=$(listing)
root="$stage$prefix"

"$scripts/install-tree" tree "$stage" >/dev/null || fail "install into the odd DESTDIR"
for f in bin/tool share/doc/small/README.md share/small/small.txt; do
  [ -f "$root/$f" ] || fail "not installed: $root/$f"
done
[ -e "$work/ran" ] && fail "a backtick command in DESTDIR ran"
grep -qxF "$root/share/doc/small/README.md" tree/installed_files.txt ||
  fail "the list of installed files does not name $root/share/doc/small/README.md"
"$scripts/uninstall-tree" tree >/dev/null || fail "uninstall from the odd DESTDIR"
[ "$(listing)" = "$before" ] || fail "uninstall left the stage changed: $(diff <(echo "$before") <(listing))"

# Into a DESTDIR where not even the prefix is there yet: uninstall removes all that it made.
"$scripts/install-tree" tree "$work/fresh" >/dev/null || fail "install into a fresh DESTDIR"
"$scripts/uninstall-tree" tree >/dev/null || fail "uninstall from a fresh DESTDIR"
[ "$(cd "$work/fresh" && find . | sort)" = "." ] ||
  fail "uninstall left in the fresh DESTDIR: $(cd "$work/fresh" && find . | sort)"

for bad in "$work/back\\slash" "$work/new
line"; do
  "$scripts/install-tree" tree "$bad" >/dev/null 2>"$work/refused.txt"
  rc=$?
  [ "$rc" -eq 2 ] || fail "a DESTDIR '$bad' gave status $rc, not 2"
  grep -q "refused" "$work/refused.txt" || fail "no message for the DESTDIR '$bad'"
done
[ -z "$(find "$work" -maxdepth 1 -name 'back*' -o -maxdepth 1 -name 'new*')" ] ||
  fail "a refused DESTDIR was written to"

# Replaced after the install: the doc directory by a link to another directory, the tool by a link
# to another file, small.txt by a directory.
"$scripts/install-tree" tree "$stage" >/dev/null || fail "the second install"
mkdir -p "$work/elsewhere"
echo mine >"$work/elsewhere/README.md"
echo mine >"$work/elsewhere/tool"
rm -r "$root/share/doc/small"
ln -s "$work/elsewhere" "$root/share/doc/small"
rm "$root/bin/tool"
ln -s "$work/elsewhere/tool" "$root/bin/tool"
rm "$root/share/small/small.txt"
mkdir "$root/share/small/small.txt"
"$scripts/uninstall-tree" tree >"$work/uninstall.txt" 2>&1
rc=$?
[ "$rc" -eq 1 ] || fail "uninstall through replaced paths gave status $rc, not 1"
[ "$(cat "$work/elsewhere/README.md" 2>/dev/null)" = mine ] ||
  fail "uninstall removed the README of the linked directory"
[ "$(cat "$work/elsewhere/tool" 2>/dev/null)" = mine ] || fail "uninstall removed the linked file"
[ -L "$root/bin/tool" ] || fail "uninstall removed the link put in place of the tool"
[ -d "$root/share/small/small.txt" ] || fail "uninstall removed the directory put in place of a file"
for f in bin/tool share/doc/small/README.md share/small/small.txt; do
  grep -qF "left $root/$f" "$work/uninstall.txt" || fail "uninstall did not name $f as left"
done

rm "$root/share/doc/small" "$root/bin/tool"
rmdir "$root/share/small/small.txt"
mkdir "$root/share/doc/small"
echo again >"$root/share/doc/small/README.md"
"$scripts/uninstall-tree" tree >/dev/null || fail "the second uninstall"
[ "$(listing)" = "$before" ] || fail "the second uninstall left: $(diff <(echo "$before") <(listing))"

[ "$status" -eq 0 ] && echo "ok"
exit $status
