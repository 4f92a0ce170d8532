#!/usr/bin/env bash
# Builds the package for a Debian release in a clean environment of that
# release, and checks it there as `make test` checks the running release's:
#
#   tools/other-release.sh deb debian13    `make deb` in a clean Debian 13, with the
#                                          package's own tests: build/deb/debian13/*.deb
#   tools/other-release.sh test debian13   that, then in a second clean Debian 13: the
#                                          package installed with apt, the program started
#                                          with no display, then tests/package on the
#                                          installed program (lintian, appstreamcli, its
#                                          files, the window tests on X11 and Wayland)
#
# The releases: debian12 (bookworm) and debian13 (trixie). The environment
# is a tarball that mmdebstrap makes (variant buildd: the essential packages,
# apt and build-essential), kept in /var/cache/manevr/<release>/ beside the
# packages that apt fetched for it, and made anew once it is a day old. Each
# build and each check runs in a fresh copy of it, in a mount and process
# namespace of its own (unshare), so that every process it starts ends with
# it and nothing stays mounted. Needs root; uses sudo when not run as root.
# MANEVR_MIRROR (http://deb.debian.org) names another Debian mirror.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() { echo "usage: $0 deb|test debian12|debian13" >&2; exit 2; }
[[ $# -eq 2 ]] || usage
action=$1
release=$2
case "$action" in deb | test) ;; *) usage ;; esac
case "$release" in
  debian12) suite=bookworm ;;
  debian13) suite=trixie ;;
  *) usage ;;
esac

if [[ $(id -u) -ne 0 ]]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "manevr: making the $release environment needs root, and sudo is missing" >&2
    exit 1
  fi
  exec sudo --preserve-env=JOBS,DEB_BUILD_OPTIONS,MANEVR_MIRROR "$0" "$@"
fi
for tool in mmdebstrap unshare chroot mount mountpoint flock tar; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "manevr: $tool is missing; tools/install-deps.sh other-release installs it" >&2
    exit 1
  fi
done

mirror=${MANEVR_MIRROR:-http://deb.debian.org}
cache=/var/cache/manevr/$release
out=build/deb/$release
jobs=${JOBS:-$(nproc)}
started=$SECONDS
mkdir -p "$cache/archives/partial"

# One run at a time for a release: runs share the tarball and the packages.
exec 9>"$cache/lock"
flock 9
# Whatever a killed run left behind; no other run is going on now.
for run in "$cache"/run.*; do
  if [[ -d $run ]] && ! grep -q " $run/" /proc/self/mountinfo; then rm -rf --one-file-system "$run"; fi
done
runs=()
remove_runs() {
  local run
  for run in "${runs[@]}"; do
    # Never into a mount that outlived its run (such as the bound packages).
    if grep -q " $run/" /proc/self/mountinfo; then
      echo "manevr: $run is still mounted on; left in place" >&2
    else
      rm -rf --one-file-system "$run"
    fi
  done
}
trap remove_runs EXIT

tarball=$cache/$suite.tar
if [[ ! -s $tarball || -n $(find "$tarball" -mmin +1440) ]]; then
  echo "manevr: making a clean $release ($suite) environment with mmdebstrap"
  rm -f "$cache/new.tar"
  mmdebstrap --mode=root --variant=buildd --format=tar "$suite" "$cache/new.tar" \
    "deb $mirror/debian $suite main" \
    "deb $mirror/debian $suite-updates main" \
    "deb $mirror/debian-security $suite-security main"
  mv "$cache/new.tar" "$tarball"
fi

# A fresh copy of the environment with the source tree in /srv/manevr (as
# `make deb` copies it: without build/ and .git), in $environment_root.
new_environment() {
  local root
  root=$(mktemp -d "$cache/run.XXXXXX")
  runs+=("$root")
  tar -x -f "$tarball" -C "$root"
  mkdir -p "$root/srv/manevr" "$root/dev/shm"
  tar -c --exclude=./build --exclude=./.git -f - . | tar -x -C "$root/srv/manevr" -f -
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  environment_root=$root
}

# Runs a shell script as root inside the environment at $1. Where / is no
# mount point (in a chroot, say in the clean environment of another run),
# its mounts cannot be made private; they are then unmounted at the end.
if mountpoint -q /; then propagation=private; else propagation=unchanged; fi
in_environment() {
  unshare --mount --pid --fork --kill-child --propagation "$propagation" -- bash -c '
    set -e
    root=$1 cache=$2
    shift 2
    mounted=()
    on() { mount "$@"; mounted=("${@: -1}" "${mounted[@]}"); }
    on -t proc proc "$root/proc"
    on -t sysfs -o ro sysfs "$root/sys"
    on -t devpts -o newinstance,ptmxmode=0666,mode=0620 devpts "$root/dev/pts"
    rm -f "$root/dev/ptmx" && ln -s pts/ptmx "$root/dev/ptmx"
    on -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
    on --bind "$cache/archives" "$root/var/cache/apt/archives"
    status=0
    chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
      PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
      JOBS="$JOBS" DEB_BUILD_OPTIONS="$DEB_BUILD_OPTIONS" bash -euo pipefail -c "$1" || status=$?
    for point in "${mounted[@]}"; do umount -l "$point" || true; done
    exit $status' \
    bash "$1" "$cache" "$2"
}
export JOBS=$jobs DEB_BUILD_OPTIONS=${DEB_BUILD_OPTIONS:-}

echo "manevr: building the $release package in a clean $release environment"
new_environment
build_root=$environment_root
in_environment "$build_root" 'cd /srv/manevr && make deb'
rm -rf "$out"
mkdir -p "$out"
cp "$build_root/srv/manevr/build/deb/$release"/*.{deb,buildinfo,changes} "$out/"
deb=$(cd "$out" && ls manevr_*.deb)
echo "manevr: built $out/$deb ($((SECONDS - started)) s so far)"
[[ $action == test ]] || exit 0

echo "manevr: installing and checking $deb in a second clean $release environment"
new_environment
test_root=$environment_root
cp "$out/$deb" "$test_root/srv/"
status=0
in_environment "$test_root" "
  apt-get -o DPkg::Lock::Timeout=300 update
  DEBIAN_FRONTEND=noninteractive apt-get -y --no-install-recommends install /srv/$deb
  # As a user starts it where there is no display: one line, exit code 1.
  code=0
  manevr 2>/srv/no-display.txt || code=\$?
  if [ \$code -ne 1 ] || [ \$(wc -l </srv/no-display.txt) -ne 1 ]; then
    echo 'manevr: the installed program, started with no display, ended with' \$code 'and said:' >&2
    cat /srv/no-display.txt >&2
    exit 1
  fi
  echo \"manevr: the installed program with no display said: \$(cat /srv/no-display.txt)\"
  cd /srv/manevr
  bash tools/install-deps.sh package-checks
  cmake -S tests/package -B /srv/package -G Ninja -DMANEVR_DEB=/srv/$deb -DMANEVR_INSTALLED=ON
  cmake --build /srv/package -j \$JOBS
  cd /srv/package && ctest --output-on-failure -j \$JOBS
" || status=$?
# The screenshots of the window tests, kept as the running release's are.
mkdir -p "$out/package"
find "$test_root/srv/package" -maxdepth 1 -name '*.png' -exec cp {} "$out/package/" \;
echo "manevr: $release: $([[ $status -eq 0 ]] && echo passed || echo FAILED) in $((SECONDS - started)) s"
exit $status
