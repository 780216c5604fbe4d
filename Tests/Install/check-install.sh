#!/usr/bin/env bash
# Installs a build folder into a temporary DESTDIR and checks the installed tree: the programs, the
# web-engine module, the property list, the helper's units and the desktop entry with its icon.
#
#   Tests/Install/check-install.sh BUILD_FOLDER
set -euo pipefail
build=$1
destination=$(mktemp -d)
trap 'rm -rf "$destination"' EXIT

DESTDIR=$destination cmake --install "$build" >/dev/null
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
root=$destination$prefix
failed=0
fail() { echo "check-install: $*" >&2; failed=1; }

for executable in bin/Tandrel bin/TDHelper; do
  [ -x "$root/$executable" ] || fail "$executable is missing or not executable"
done
for file in lib/tandrel/libTandrelNotesWeb.so Info.plist \
  lib/systemd/system/studio.corvane.tandrel.helper.service \
  lib/systemd/system/studio.corvane.tandrel.helper.socket \
  share/applications/studio.corvane.tandrel.desktop \
  share/icons/hicolor/scalable/apps/studio.corvane.tandrel.svg; do
  [ -f "$root/$file" ] || fail "$file is missing"
done

entry=$root/share/applications/studio.corvane.tandrel.desktop
if [ -f "$entry" ]; then
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$entry" || fail "the desktop entry does not validate"
  else
    fail "desktop-file-validate is not installed (package desktop-file-utils)"
  fi
  grep -qx "Exec=$prefix/bin/Tandrel" "$entry" || fail "the desktop entry does not start $prefix/bin/Tandrel"
  grep -qx "Icon=studio.corvane.tandrel" "$entry" || fail "the desktop entry names another icon"
fi
# The helper's unit starts the installed helper; the application finds its module beside itself.
grep -qx "ExecStart=$prefix/bin/TDHelper" "$root/lib/systemd/system/studio.corvane.tandrel.helper.service" ||
  fail "the service does not start $prefix/bin/TDHelper"
if ldd "$root/bin/Tandrel" | grep -q WebEngine; then
  fail "bin/Tandrel links the web engine, which only its module should load"
fi
exit $failed
