#!/bin/bash
# SPDX-License-Identifier: MIT
# test_install_deps.sh SCRIPT WORK: scripts/install-deps against stand-ins for dpkg-query, id,
# sudo and apt-get on PATH (nothing is installed). Whatever it does, its first line says so, and
# the command it prints is the one it runs, with --no-install-recommends:
#   - nothing missing: silent, nothing run;
#   - as root: apt-get itself, no sudo;
#   - on a terminal (a pty made by script(1)): what and why first, then sudo, asked once;
#   - without a terminal, sudo needing a password: the command printed, nothing run, status 1;
#   - without a terminal, sudo needing none: sudo run;
#   - no sudo at all: the command to run as root printed, status 1;
#   - no package lists yet: apt-get update, then the same install again;
#   - an unknown list: status 2.
set -u
script=$(realpath "$1")
work=$2
status=0
fail() {
  echo "FAILED: $*"
  status=1
}
rm -rf "$work"
mkdir -p "$work/bin" "$work/bin-without-sudo"
log=$work/log

# dpkg-query: a package is installed when it is named in $work/installed.
cat >"$work/bin/dpkg-query" <<STUB
#!/bin/sh
for p; do :; done
while read -r name; do [ "\$name" = "\$p" ] && { printf installed; exit 0; }; done <"$work/installed"
exit 1
STUB
cat >"$work/bin/id" <<STUB
#!/bin/sh
echo "\${FAKE_UID:-1000}"
STUB
# sudo: -n true succeeds when FAKE_SUDO_NOPASS is set; otherwise sudo asks for the password (one
# line in the log) until it has been given once, as sudo remembers it. It runs the rest, its
# VAR=value words as the environment.
cat >"$work/bin/sudo" <<STUB
#!/bin/sh
if [ "\$1" = -n ]; then [ -n "\${FAKE_SUDO_NOPASS:-}" ]; exit; fi
[ -n "\${FAKE_SUDO_NOPASS:-}" ] || [ -f "$work/sudo-asked" ] ||
  { echo "sudo: asked for the password" >>"$log"; : >"$work/sudo-asked"; }
[ "\$1" = -v ] && exit 0
echo "sudo \$*" >>"$log"
exec env "\$@"
STUB
# apt-get: logs its words and DEBIAN_FRONTEND; an install fails while $work/no-lists exists
# (a fresh system), until an update.
cat >"$work/bin/apt-get" <<STUB
#!/bin/sh
echo "apt-get \$* [DEBIAN_FRONTEND=\${DEBIAN_FRONTEND:-}]" >>"$log"
if [ "\$1" = update ]; then $(command -v rm) -f "$work/no-lists"; exit 0; fi
[ ! -f "$work/no-lists" ]
STUB
chmod +x "$work/bin/"*
for tool in dpkg-query id apt-get; do ln -s "$work/bin/$tool" "$work/bin-without-sudo/$tool"; done
ln -s "$(command -v env)" "$work/bin/env"
ln -s "$(command -v env)" "$work/bin-without-sudo/env"
script_tool=$(command -v script)

# The run list as the script holds it, all missing but the first.
run_list=$(sed -n '/^RUN="/,/^"/p' "$script" | grep -v '"' | tr -s ' \n' ' ' | sed 's/^ //; s/ $//')
first=${run_list%% *}
missing=${run_list#* }
count=$(echo "$missing" | wc -w)
command="apt-get install -y --no-install-recommends $missing"

# run_case NAME BIN [ENV...]: runs `install-deps run` without a terminal; its stderr in $out,
# its status in $rc, the stand-ins' log in $calls.
run_case() {
  name=$1 bin=$2
  shift 2
  rm -f "$log" "$work/sudo-asked"
  touch "$log"
  out=$(env -i PATH="$work/$bin" "$@" /bin/sh "$script" run 2>&1 </dev/null)
  rc=$?
  calls=$(cat "$log")
}
expect() {   # expect WHAT ACTUAL EXPECTED
  [ "$2" = "$3" ] || fail "$name: $1 is
$2
    not
$3"
}
first_line() { printf '%s\n' "$out" | head -1; }

printf '%s\n' $run_list >"$work/installed"
run_case "nothing missing" bin
expect "status" "$rc" 0
expect "output" "$out" ""
expect "calls" "$calls" ""

echo "$first" >"$work/installed"

run_case "as root" bin FAKE_UID=0
expect "status" "$rc" 0
expect "first line" "$(first_line)" \
  "install-deps: installing $count Debian packages that are missing (to build and run varidiv and varidiv-term): $missing"
expect "calls" "$calls" "apt-get install -y --no-install-recommends $missing [DEBIAN_FRONTEND=noninteractive]"

run_case "no terminal, sudo asks" bin
expect "status" "$rc" 1
expect "output" "$out" "install-deps: $count Debian packages are missing (to build and run varidiv and varidiv-term): $missing
install-deps: nothing installed; to install them as root:
  sudo DEBIAN_FRONTEND=noninteractive $command"
expect "calls" "$calls" ""

run_case "no terminal, sudo without a password" bin FAKE_SUDO_NOPASS=1
expect "status" "$rc" 0
expect "first line" "$(first_line)" \
  "install-deps: installing through sudo $count Debian packages that are missing (to build and run varidiv and varidiv-term): $missing"
expect "printed command" "$(printf '%s\n' "$out" | sed -n 2p)" "  sudo DEBIAN_FRONTEND=noninteractive $command"
expect "calls" "$calls" "sudo DEBIAN_FRONTEND=noninteractive $command
apt-get install -y --no-install-recommends $missing [DEBIAN_FRONTEND=noninteractive]"

run_case "no sudo" bin-without-sudo
expect "status" "$rc" 1
expect "printed command" "$(printf '%s\n' "$out" | sed -n 3p)" "  DEBIAN_FRONTEND=noninteractive $command"
expect "calls" "$calls" ""

touch "$work/no-lists"
run_case "no package lists yet" bin FAKE_UID=0
expect "status" "$rc" 0
expect "calls" "$calls" "apt-get install -y --no-install-recommends $missing [DEBIAN_FRONTEND=noninteractive]
apt-get update [DEBIAN_FRONTEND=noninteractive]
apt-get install -y --no-install-recommends $missing [DEBIAN_FRONTEND=noninteractive]"

# On a terminal: what and why, then sudo, which asks once, also when the lists are fetched first.
name="on a terminal"
touch "$work/no-lists"
rm -f "$log" "$work/sudo-asked"
touch "$log"
out=$(env -i PATH="$work/bin" SHELL=/bin/sh TERM=dumb \
  "$script_tool" -qec "/bin/sh '$script' run" /dev/null </dev/null | tr -d '\r')
rc=$?
calls=$(cat "$log")
expect "status" "$rc" 0
expect "output" "$out" "install-deps: $count Debian packages are missing (to build and run varidiv and varidiv-term): $missing
install-deps: installing them as root through sudo, which may ask for your password:
  sudo DEBIAN_FRONTEND=noninteractive $command"
expect "calls" "$calls" "sudo: asked for the password
sudo DEBIAN_FRONTEND=noninteractive $command
apt-get install -y --no-install-recommends $missing [DEBIAN_FRONTEND=noninteractive]
sudo DEBIAN_FRONTEND=noninteractive apt-get update
apt-get update [DEBIAN_FRONTEND=noninteractive]
sudo DEBIAN_FRONTEND=noninteractive $command
apt-get install -y --no-install-recommends $missing [DEBIAN_FRONTEND=noninteractive]"

# Standard error a terminal, but none that sudo could ask on (as under `su -c`): printed only.
name="a terminal that is not the controlling one"
rm -f "$log" "$work/sudo-asked"
touch "$log"
out=$(env -i PATH="$work/bin" SHELL=/bin/sh TERM=dumb \
  "$script_tool" -qec "$(command -v setsid) /bin/sh '$script' run" /dev/null </dev/null | tr -d '\r')
calls=$(cat "$log")
expect "second line" "$(printf '%s\n' "$out" | sed -n 2p)" "install-deps: nothing installed; to install them as root:"
expect "calls" "$calls" ""

name="an unknown list"
env -i PATH="$work/bin" /bin/sh "$script" run tests >/dev/null 2>&1
expect "status" "$?" 2

[ "$status" -eq 0 ] && echo "ok"
exit $status
