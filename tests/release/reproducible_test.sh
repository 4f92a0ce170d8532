#!/bin/bash
# The release files (make release-files) built twice from one tree, as two
# users would build them, and compared byte for byte:
#   first   in the tree itself, time zone UTC, umask 022, locale C.UTF-8;
#   second  in a copy of the tree at another path, time zone UTC+14, umask
#           002, locale ru_RU.UTF-8, another home and number of jobs, nothing
#           else in the environment, and a clock 400 days on (faketime; the
#           files' own times stay real, which make and ninja compare).
# Neither has SOURCE_DATE_EPOCH set: both take it from debian/changelog. Each
# file that differs is named with the first byte where it does (cmp), and a
# file that only one build made fails too. The package is built without its
# own tests (DEB_BUILD_OPTIONS=nocheck), which leave its files as they are.
#   reproducible_test.sh TREE [JOBS]
# Both builds' logs and the copy stay in TREE/build/release-test after a
# failure.
set -uo pipefail
export LC_ALL=C.UTF-8
tree=$(cd "$1" && pwd) jobs=${2:-6}
work=$tree/build/release-test
copy=$work/another/path/to/the/tree/manevr

failures=0
check() {  # check DESCRIPTION COMMAND...
  local what=$1; shift
  if "$@"; then echo "ok - $what"; else echo "not ok - $what"; failures=$((failures + 1)); fi
}

# What the second build needs beyond what the first does.
command -v faketime >/dev/null || { echo "faketime is missing (make deps installs it)"; exit 1; }
locale -a | grep -qix 'ru_RU\.utf-\?8' || { echo "the ru_RU.UTF-8 locale is missing (make deps makes it)"; exit 1; }

rm -rf "$work"
mkdir -p "$copy" "$work/home"
# A build that fails shows the end of its log.
build() {  # build NAME COMMAND...
  local name=$1 log=$work/$1.log; shift
  if ! "$@" >"$log" 2>&1; then
    echo "the $name build failed; the end of $log:"; tail -n 40 "$log"; exit 1
  fi
}
# The settings that the make running this test passes down are left out.
make_release=(make --no-print-directory release-files)
unset SOURCE_DATE_EPOCH MAKEFLAGS MFLAGS MAKELEVEL

echo "# first build, in $tree: TZ=UTC, umask 022, LC_ALL=C.UTF-8"
build first \
  bash -c 'umask 022 && exec env TZ=UTC0 LC_ALL=C.UTF-8 DEB_BUILD_OPTIONS=nocheck "$@"' sh \
  "${make_release[@]}" -C "$tree" JOBS="$jobs"

echo "# second build, in $copy: TZ=UTC+14, umask 002, LC_ALL=ru_RU.UTF-8, 400 days later"
tar -C "$tree" -c --exclude=./build --exclude=./.git -f - . | tar -x -C "$copy" -f -
build second \
  bash -c 'umask 002 && exec env -i "$@"' sh \
  PATH="$PATH" HOME="$work/home" NO_FAKE_STAT=1 TZ='<+14>-14' LC_ALL=ru_RU.UTF-8 LANG=ru_RU.UTF-8 DEB_BUILD_OPTIONS=nocheck \
  faketime -f +400d "${make_release[@]}" -C "$copy" JOBS=$(( jobs > 1 ? jobs / 2 : 1 ))

first=$tree/build/release second=$copy/build/release
echo "# the files"
check "the first build made a release" test -s "$first/SHA256SUMS"
check "its SHA256SUMS names every file it holds, and their sums" \
  bash -c 'cd "$1" && sha256sum --quiet -c SHA256SUMS && test "$(ls | grep -vx SHA256SUMS)" = "$(cut -c 67- SHA256SUMS)"' sh "$first"
same() {  # same NAME: the file is there in both and its bytes are the same
  local a=$first/$1 b=$second/$1 at
  [[ -f $a ]] || { echo "#   only the second build made $1"; return 1; }
  [[ -f $b ]] || { echo "#   only the first build made $1"; return 1; }
  cmp -s "$a" "$b" && return 0
  at=$(cmp "$a" "$b" | sed -n 's/.* differ: byte \([0-9]*\),.*/\1/p')
  echo "#   $1 differs from byte $at on ($(cmp -l "$a" "$b" 2>/dev/null | wc -l) bytes differ$( \
    [[ $(stat -c %s "$a") == $(stat -c %s "$b") ]] || echo ", and the sizes"))"
  return 1
}
for file in $( (ls "$first"; ls "$second") | sort -u); do
  check "$file: the same bytes in both builds" same "$file"
done

if ((failures)); then
  echo "reproducible_test: $failures checks failed; both builds are kept in $work"
  exit 1
fi
rm -rf "$work"
echo "reproducible_test: all checks passed"
