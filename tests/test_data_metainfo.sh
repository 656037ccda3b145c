#!/bin/bash
# SPDX-License-Identifier: MIT
# test_data_metainfo.sh CMAKE APPSTREAMCLI SOURCE_DIR WORK: the AppStream metadata as
# data/metainfo.cmake writes it validates (appstreamcli validate --no-net) with and without a
# homepage configured; without one it names no address at all (no screenshot, no homepage, no
# example.org), with one its screenshot and homepage lie under that page; the id is the one given.
set -u
cmake=$1
appstreamcli=$2
source=$3
work=$4
status=0
fail() {
  echo "FAILED: $*"
  status=1
}
mkdir -p "$work"

write() {   # write OUTPUT ID HOMEPAGE
  "$cmake" -DTEMPLATE="$source/data/varidiv.metainfo.xml" -DOUTPUT="$1" -DID="$2" \
    -DHOMEPAGE="$3" -P "$source/data/metainfo.cmake" || fail "metainfo.cmake for '$3'"
}

none="$work/none.metainfo.xml"
write "$none" org.example.varidiv ""
"$appstreamcli" validate --no-net "$none" || fail "the metainfo without a homepage does not validate"
grep -q '<id>org.example.varidiv</id>' "$none" || fail "no id org.example.varidiv"
for absent in '<screenshot' '<url' 'example.org' 'http' '@' 'homepage only'; do
  grep -qF -- "$absent" "$none" && fail "the metainfo without a homepage holds '$absent'"
done

page="$work/page.metainfo.xml"
write "$page" net.moon.varidiv "https://moon.test/varidiv/"
"$appstreamcli" validate --no-net "$page" || fail "the metainfo with a homepage does not validate"
for present in '<id>net.moon.varidiv</id>' '<url type="homepage">https://moon.test/varidiv/</url>' \
  '<image type="source">https://moon.test/varidiv/docs/varidiv.png</image>'; do
  grep -qF -- "$present" "$page" || fail "the metainfo with a homepage lacks $present"
done
grep -qF -- 'example.org' "$page" && fail "the metainfo with a homepage holds example.org"

[ "$status" -eq 0 ] && echo "ok"
exit $status
