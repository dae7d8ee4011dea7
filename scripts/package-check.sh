#!/usr/bin/env bash
# Builds the Debian package from a build folder and checks it as a person would meet it:
# lintian finds no error, the menu entry is valid, and the programs, unpacked into a scratch
# root, make the person's home in their data folder and fill it from the package's own files.
#   scripts/package-check.sh [BUILD-FOLDER]      (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f "${1:-build}/CMakeCache.txt" ] || cmake -S . -B "${1:-build}" -G Ninja >/dev/null
build=$(cd "${1:-build}" && pwd)

fail() {
  echo "package-check: $*" >&2
  exit 1
}

cmake --build "$build" --target korvane korvane-cli korvane-tracksim korvane_home \
  korvane_package_files >/dev/null
rm -rf "$build/package"
(cd "$build" && cpack -G DEB -B package >cpack.log 2>&1) || {
  cat "$build/cpack.log"
  fail "cpack failed"
}
debs=("$build"/package/korvane_*.deb)
deb=${debs[0]}
[ -f "$deb" ] || fail "cpack wrote no package"
echo "package-check: $(basename "$deb")"

# Errors fail the check; warnings are listed for the person who reads the log.
lintian_status=0
lintian_report=$(lintian --fail-on error "$deb" 2>&1) || lintian_status=$?
grep -v "running with root privileges" <<<"$lintian_report" || true
[ "$lintian_status" -eq 0 ] || fail "lintian reports errors"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
dpkg -x "$deb" "$scratch/root"
share="$scratch/root/usr/share/korvane"
desktop-file-validate "$scratch/root/usr/share/applications/korvane.desktop" ||
  fail "the menu entry is not valid"
bash -c "source '$scratch/root/usr/share/bash-completion/completions/korvane-cli' &&
  complete -p korvane-cli" >/dev/null || fail "the bash completion does not load"

# A person with an empty home folder runs the unpacked programs.
export HOME="$scratch/person"
mkdir -p "$HOME"
unset KORVANE_HOME XDG_DATA_HOME
cli="$scratch/root/usr/bin/korvane-cli"
home="$HOME/.local/share/korvane"
version=$(dpkg-deb -f "$deb" Version)

[ "$("$cli" --version)" = "$(printf 'Korvane %s\nApplication home: %s' "$version" "$home")" ] ||
  fail "korvane-cli --version says: $("$cli" --version)"
[ ! -e "$home" ] || fail "--version made the home"
[ "$(XDG_DATA_HOME="$scratch/xdg" "$cli" --version | tail -n1)" = \
  "Application home: $scratch/xdg/korvane" ] || fail "XDG_DATA_HOME is not followed"

"$cli" --track 0 init >/dev/null || fail "korvane-cli --track 0 init failed"
for file in "Data/Korvane Track 0.mdb" Settings/handicap0.ini Picks; do
  [ -e "$home/$file" ] || fail "init made no $file in $home"
done
for file in Data/Generic.mdb Settings/generic.ini settings.ini help/About.htm Pictures/1.JPG; do
  cmp -s "$share/$file" "$home/$file" || fail "the home's $file is not the package's"
done
cmp -s "$share/Settings/generic.ini" "$home/Settings/handicap0.ini" ||
  fail "the track's settings are not the package's template"

# The shell reaches the tote capture module where the package put it (the module, not the
# shell, tells that there is no display).
tote=$(env -u DISPLAY "$cli" tote capture 2>&1) && fail "tote capture without a display succeeded"
[[ $tote == *"DISPLAY is not set"* ]] || fail "korvane-cli does not load the tote capture: $tote"

echo "package-check: the package installs, and its programs make and fill $home"
