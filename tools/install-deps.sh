#!/usr/bin/env bash
# Installs the Debian packages that a make target needs, only when some are
# missing. They are named in one place, debian/control:
#   run   the build dependencies without the tests (build profile nocheck),
#         and what the program needs to run (the Depends of the package)
#   deb   the build dependencies of the package with its own tests
#   release  what make release needs: the package's build dependencies, the
#         Windows build's and the page's (build profiles pkg.manevr.windows and
#         pkg.manevr.web)
#   test  everything: build profiles pkg.manevr.alltests, pkg.manevr.windows and
#         pkg.manevr.web, and the Depends
#   web   what the page's build and its tests under Node need (build profile
#         pkg.manevr.web, without the tests of the package build)
#   package-checks  the same less the Windows build (pkg.manevr.alltests alone):
#         what the checks of a package built for another release need
#   other-release  what makes the other Debian release's environment
#         (build profile pkg.manevr.otherrelease, without the tests)
# Uses sudo when not run as root.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-test}
case "$mode" in
  run) profiles=nocheck ;;
  # A package build asked to skip its tests needs no test packages either.
  deb) if [[ " ${DEB_BUILD_OPTIONS:-} " == *" nocheck "* ]]; then profiles=nocheck; else profiles=; fi ;;
  release) if [[ " ${DEB_BUILD_OPTIONS:-} " == *" nocheck "* ]]; then profiles=nocheck,; else profiles=; fi
           profiles+=pkg.manevr.windows,pkg.manevr.web ;;
  test) profiles=pkg.manevr.alltests,pkg.manevr.windows,pkg.manevr.web ;;
  web) profiles=nocheck,pkg.manevr.web ;;
  package-checks) profiles=pkg.manevr.alltests ;;
  other-release) profiles=nocheck,pkg.manevr.otherrelease ;;
  *) echo "usage: $0 [run|deb|release|test|web|package-checks|other-release]" >&2; exit 2 ;;
esac

# The Depends of the binary package, less what dh fills in at build time.
runtime_depends() {
  awk '/^#/ { next }
       /^Package:/ { binary = ($2 == "manevr") }
       /^[^ \t]/ { depends = binary && sub(/^Depends:/, "") }
       depends' debian/control |
    tr '\n' ' ' | sed -e 's/\${[^}]*}//g' -e 's/[ ,]*,[ ,]*/, /g' -e 's/^[ ,]*//' -e 's/[ ,]*$//'
}

satisfied() {
  command -v dpkg-checkbuilddeps >/dev/null 2>&1 || return 1
  dpkg-checkbuilddeps ${profiles:+-P "$profiles"} debian/control 2>/dev/null || return 1
  if [[ "$mode" == run || "$mode" == test || "$mode" == package-checks ]]; then
    dpkg-checkbuilddeps -d "$(runtime_depends)" debian/control 2>/dev/null || return 1
  fi
}

if [[ $(id -u) -eq 0 ]]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  as_root=(missing-root)
fi

if ! satisfied; then
  if [[ "${as_root[*]}" == missing-root ]]; then
    echo "manevr: Debian packages are missing; install them as root (apt-get build-dep ${profiles:+-P $profiles }./)," \
         "neither root nor sudo is available here." >&2
    exit 1
  fi
  echo "manevr: installing the Debian packages that debian/control names${profiles:+ (build profile $profiles)}"
  # Waits for the package lock when another apt or dpkg holds it.
  apt=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -y --no-install-recommends -o DPkg::Lock::Timeout=300)
  "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=300 update
  "${apt[@]}" build-dep ${profiles:+-P "$profiles"} ./
  if [[ "$mode" == run || "$mode" == test || "$mode" == package-checks ]]; then
    "${apt[@]}" satisfy "$(runtime_depends)"
  fi
  if ! satisfied; then
    echo "manevr: some Debian packages are still missing:" >&2
    dpkg-checkbuilddeps ${profiles:+-P "$profiles"} debian/control || true
    exit 1
  fi
fi

# The page's tests drive the browsers with npm packages where Debian has
# none, installed as the lockfile pins them, beside the tests.
if [[ "$mode" == test || "$mode" == web ]]; then
  web_tests=tests/ui/web
  if [[ ! -f $web_tests/node_modules/.package-lock.json ||
        $web_tests/package-lock.json -nt $web_tests/node_modules/.package-lock.json ]]; then
    echo "manevr: installing the web tests' npm packages (npm ci in $web_tests)"
    (cd $web_tests && npm ci --ignore-scripts --no-audit --no-fund)
  fi
fi

# The window tests run once under a Russian locale.
if [[ "$mode" == test || "$mode" == package-checks ]] && ! locale -a 2>/dev/null | grep -qi '^ru_RU\.utf-\?8$'; then
  if [[ "${as_root[*]}" == missing-root ]]; then
    echo "manevr: the ru_RU.UTF-8 locale is missing; generate it as root (locale-gen)" >&2
    exit 1
  fi
  echo "manevr: generating the ru_RU.UTF-8 locale"
  "${as_root[@]}" sed -i 's/^# *\(ru_RU.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^ru_RU.UTF-8 UTF-8' /etc/locale.gen || echo 'ru_RU.UTF-8 UTF-8' | "${as_root[@]}" tee -a /etc/locale.gen >/dev/null
  "${as_root[@]}" locale-gen
fi
