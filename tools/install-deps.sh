#!/usr/bin/env bash
# Installs the Debian packages that building and testing need, only those
# that are missing. Uses sudo when not run as root.
set -euo pipefail

# What `make run` needs; `make test` needs the rest as well.
run_packages=(
  # build
  cmake ninja-build g++ make
  # window
  qt6-base-dev qt6-qpa-plugins fonts-liberation
)
test_packages=(
  # sanitizers and libFuzzer
  clang libclang-rt-14-dev
  # core tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # cross build of the core for 64-bit Arm, its tests run under user-mode QEMU
  g++-aarch64-linux-gnu qemu-user
  # window tests: virtual display, accessibility bus, Russian locale, screenshots
  xvfb xauth dbus dbus-x11 at-spi2-core python3-pyatspi locales x11-utils imagemagick
  xdotool python3-xlib
  # installed menu entry: its validator
  desktop-file-utils
)

case "${1:-test}" in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: $0 [run|test]" >&2; exit 2 ;;
esac

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done

if ((${#missing[@]})); then
  if [[ $(id -u) -eq 0 ]]; then
    as_root=()
  elif command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
  else
    echo "manevr: missing Debian packages: ${missing[*]}" >&2
    echo "manevr: install them as root (apt-get install ${missing[*]}); neither root nor sudo is available here." >&2
    exit 1
  fi
  echo "manevr: installing ${missing[*]}"
  "${as_root[@]}" apt-get update
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi

# The window tests run once under a Russian locale.
if [[ "${1:-test}" == test ]] && ! locale -a 2>/dev/null | grep -qi '^ru_RU\.utf-\?8$'; then
  if [[ $(id -u) -eq 0 ]]; then as_root=(); else as_root=(sudo); fi
  echo "manevr: generating the ru_RU.UTF-8 locale"
  "${as_root[@]}" sed -i 's/^# *\(ru_RU.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^ru_RU.UTF-8 UTF-8' /etc/locale.gen || echo 'ru_RU.UTF-8 UTF-8' | "${as_root[@]}" tee -a /etc/locale.gen >/dev/null
  "${as_root[@]}" locale-gen
fi
