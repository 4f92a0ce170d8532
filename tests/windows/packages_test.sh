#!/bin/bash
# The zip and the MSI as a user meets them, in a Wine prefix of their own,
# made anew, on a private Xvfb:
#  0. the zip unpacked: one folder with the very program that was built, its
#     licence and read-me with Windows line ends; the program runs from there
#     (as in 2.) and leaves nothing beside itself;
#  1. the MSI installed with `msiexec /i ... /qn`: the program (the very file that
#     was built) and its licence in Program Files\Manevr, the Start-menu
#     shortcut "Manevr", the entry among the installed apps with name,
#     version and publisher;
#  2. the installed program started: its window shows with its caption, a
#     press of its button shows the body's figures and the first results,
#     and closing it ends the program with 0;
#  3. removed with `msiexec /x ... /qn`: nothing left, neither files, nor
#     shortcut, nor a key or value that names the product;
#  4. installed again, then the next version over it: one entry is left, the
#     later one, which the earlier version refuses to replace; removing that
#     leaves nothing again.
#
#   packages_test.sh PROGRAM ZIP MSI CODE NEXT_MSI NEXT_VERSION NEXT_CODE UPGRADE_CODE DRIVER -- WINE_RUN...
# WINE_RUN is cmake/wine_run.sh with its Wine, Wine server and the prefix.
set -uo pipefail
program=$1 zip=$2 msi=$3 code=$4 next_msi=$5 next_version=$6 next_code=$7 upgrade_code=$8 driver=$9
shift 10
wine_run=("$@")
prefix=${wine_run[3]}
version=${msi##*/manevr-}; version=${version%.msi}

failures=0
check() {  # check DESCRIPTION COMMAND...
  local what=$1; shift
  if "$@"; then echo "ok - $what"; else echo "not ok - $what"; failures=$((failures + 1)); fi
}
wine() { "${wine_run[@]}" "$@" 2>/dev/null | tr -d '\r'; }
fails() { ! "$@"; }

# Windows Installer keeps a GUID in its registry keys in a packed form.
packed_guid() {
  local g=${1//-/}
  local out=$(rev <<<"${g:0:8}")$(rev <<<"${g:8:4}")$(rev <<<"${g:12:4}") i
  for ((i = 16; i < 32; i += 2)); do out+=${g:i+1:1}${g:i:1}; done
  echo "$out"
}

install_dir="$prefix/drive_c/Program Files/Manevr"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
# Windows puts a per-machine shortcut among all users' programs; Wine 8
# puts it among the installing user's.
shortcuts=("$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Manevr.lnk"
           "$prefix/drive_c/users/$(id -un)/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Manevr.lnk")

has_shortcut() { [[ -f ${shortcuts[0]} || -f ${shortcuts[1]} ]]; }
no_shortcut() { [[ ! -e ${shortcuts[0]} && ! -e ${shortcuts[1]} ]]; }
# The installed apps named Manevr, one line each: key, version, publisher.
installed_entries() {
  wine reg query "$uninstall_key" /s | awk '
    /^HKEY_/ { key = $0; next }
    $1 == "DisplayName" { name[key] = substr($0, index($0, "REG_SZ") + 10) }
    $1 == "DisplayVersion" { version[key] = $3 }
    $1 == "Publisher" { publisher[key] = substr($0, index($0, "REG_SZ") + 10) }
    END { for (k in name) if (name[k] == "Manevr") print k "|" version[k] "|" publisher[k] }' | sed 's/.*\\//'
}
entries_are() { [[ $(installed_entries) == "$1" ]]; }
# The program started from PATH (a Windows path) shows its window, computes
# on a press and ends with 0 when closed.
check_runs() {
  local run fields
  run=$(wine "$driver" "$1" Считать)
  echo "$run" | sed 's/^/#   /'
  check "its window shows with its caption" grep -qxF 'window: Ведрикс  !!!!!!!!' <<<"$run"
  fields="|$(sed -n 's/^fields: //p' <<<"$run")|"
  shows_fields() { local field; for field; do [[ $fields == *"|$field|"* ]] || return 1; done; }
  check "a press shows Earth's radius and parameter" shows_fields 6371 398560
  check "and the transfer time and the propellant share" shows_fields 2620.4405 1.8001
  check "closing it ends it with 0" grep -qxF 'exit code: 0' <<<"$run"
}
files_in() { (cd "$1" && find . -type f | sort | tr '\n' ' '); }
crlf_only() { local text; for text; do ! grep -q $'[^\r]$\|^$' "$text" || return 1; done; }
# After the server has written the registry to its files.
nothing_left() {
  "${wine_run[@]}" --stop-server
  local left
  left=$(find "$prefix/drive_c" -iname 'manevr*' -o -iname "*$code*" -o -iname "*$next_code*")
  [[ -z $left ]] || { echo "left in the prefix: $left"; return 1; }
  left=$(grep -i -n -e "$code" -e "$next_code" -e "$(packed_guid "$code")" -e "$(packed_guid "$next_code")" \
              -e "$(packed_guid "$upgrade_code")" -e 'Program Files\\\\Manevr' "$prefix"/*.reg)
  [[ -z $left ]] || { echo "left in the registry: $left"; return 1; }
}

xvfb_pid=
cleanup() {
  "${wine_run[@]}" --stop-server
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
}
trap cleanup EXIT

"${wine_run[@]}" --create-prefix || exit 1
exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -nolisten tcp -screen 0 1280x1024x24 >/dev/null 2>&1 &
xvfb_pid=$!
read -r -t 30 -u "$display_fd" display || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=:$display
# Wine takes the user's regional format from the locale: one with "." here.
export LC_ALL=C.UTF-8
"${wine_run[@]}" --start-server

publisher=$(sed -n 's/^Maintainer: *\([^<]*[^< ]\) *<.*/\1/p' "$(dirname "$0")/../../debian/control")

echo "# the portable zip"
unpacked="$prefix.zip"
rm -rf "$unpacked" && mkdir -p "$unpacked"
check "unzip takes it" unzip -q "$zip" -d "$unpacked"
folder="$unpacked/manevr-$version"
check "one folder: the program, its licence, a read-me" \
  test "$(files_in "$unpacked")" = "./manevr-$version/LICENSE.txt ./manevr-$version/README.txt ./manevr-$version/manevr.exe "
check "the built program" cmp -s "$program" "$folder/manevr.exe"
check "the texts with Windows line ends" crlf_only "$folder/LICENSE.txt" "$folder/README.txt"
check_runs "Z:${folder//\//\\}\\manevr.exe"
check "nothing written beside it" \
  test "$(files_in "$unpacked")" = "./manevr-$version/LICENSE.txt ./manevr-$version/README.txt ./manevr-$version/manevr.exe "
rm -rf "$unpacked"

echo "# install $version"
check "msiexec /i exits with 0" wine msiexec /i "$msi" /qn
check "the built program is installed" cmp -s "$program" "$install_dir/manevr.exe"
check "its licence beside it" test -s "$install_dir/LICENSE.txt"
check "the Start-menu shortcut Manevr" has_shortcut
check "one installed app Manevr $version by $publisher" entries_are "{$code}|$version|$publisher"

echo "# the installed program"
check_runs 'C:\Program Files\Manevr\manevr.exe'

echo "# remove $version"
check "msiexec /x exits with 0" wine msiexec /x "$msi" /qn
check "no installed app Manevr" entries_are ""
check "no shortcut" no_shortcut
check "nothing left in the prefix" nothing_left
"${wine_run[@]}" --start-server

echo "# $next_version over $version"
check "msiexec /i $version exits with 0" wine msiexec /i "$msi" /qn
check "msiexec /i $next_version exits with 0" wine msiexec /i "$next_msi" /qn
check "one installed app Manevr, $next_version" entries_are "{$next_code}|$next_version|$publisher"
check "msiexec /i $version over it fails" fails wine msiexec /i "$msi" /qn
check "and leaves $next_version installed" entries_are "{$next_code}|$next_version|$publisher"
check "the program is installed" cmp -s "$program" "$install_dir/manevr.exe"
check "the Start-menu shortcut Manevr" has_shortcut
check "msiexec /x $next_version exits with 0" wine msiexec /x "$next_msi" /qn
check "no installed app Manevr" entries_are ""
check "nothing left in the prefix" nothing_left

if ((failures)); then echo "packages_test: $failures checks failed"; exit 1; fi
echo "packages_test: all checks passed"
