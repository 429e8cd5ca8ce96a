#!/usr/bin/env bash
# The portable bundle's install.sh and uninstall.sh in a scratch home: on a
# clean home, uninstall leaves nothing behind; over another install of
# Gladewick (what cmake --install --prefix ~/.local writes) and another
# program's files, both scripts leave every file they did not write as it
# was, and the desktop's caches are kept up to date for what remains.
# usage: portable_scripts_check.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
app_id=io.github.gladewick.Gladewick

# A bundle folder as make-portable.sh lays it out, with a space in its name.
bundle="$work/bundle dir"
mkdir -p "$bundle/share/applications" "$bundle/share/mime/packages"
cp "$source_dir/packaging/portable/install.sh" "$source_dir/packaging/portable/uninstall.sh" "$bundle/"
cp "$source_dir/packaging/$app_id.desktop" "$bundle/share/applications/"
cp "$source_dir/packaging/$app_id.mime.xml" "$bundle/share/mime/packages/$app_id.xml"
for size in 48 64 128 256; do
  mkdir -p "$bundle/share/icons/hicolor/${size}x${size}/apps"
  cp "$source_dir/assets/app_icon_$size.png" "$bundle/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
done

snapshot() { (cd "$1" && find . \( -type f -o -type l \) -print0 | sort -z | xargs -0r sha256sum); }

# A clean home: everything is in place, and then nothing is left.
export XDG_DATA_HOME=$work/clean/data
mkdir -p "$work/clean"
"$bundle/install.sh" >/dev/null
entry=$XDG_DATA_HOME/applications/$app_id.desktop
[ -f "$entry" ] || fail "no menu entry"
grep -qF "Exec=\"$bundle/gladewick\" %F" "$entry" || fail "entry does not start this bundle: $(grep Exec= "$entry")"
[ -f "$XDG_DATA_HOME/icons/hicolor/256x256/apps/$app_id.png" ] || fail "no icon"
[ -f "$XDG_DATA_HOME/mime/packages/$app_id.xml" ] || fail "no file type"
"$bundle/install.sh" >/dev/null  # run again: still only its own files
"$bundle/uninstall.sh" >/dev/null
[ ! -e "$XDG_DATA_HOME" ] || fail "left behind on a clean home: $(find "$XDG_DATA_HOME" -mindepth 1 | head -20)"
[ ! -e "$bundle/installed-files.txt" ] || fail "record left behind"

# Over another install of Gladewick and another program's file type.
export XDG_DATA_HOME=$work/used/data
other=$XDG_DATA_HOME
mkdir -p "$other/applications" "$other/mime/packages" "$other/icons/hicolor/48x48/apps"
printf '[Desktop Entry]\nType=Application\nName=Gladewick\nExec=gladewick %%f\n' >"$other/applications/$app_id.desktop"
printf 'installed icon' >"$other/icons/hicolor/48x48/apps/$app_id.png"
cp "$source_dir/packaging/$app_id.mime.xml" "$other/mime/packages/$app_id.xml"
printf '[Desktop Entry]\nType=Application\nName=Other\nExec=other %%f\nMimeType=text/x-other;\n' >"$other/applications/other.desktop"
cat >"$other/mime/packages/other.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<mime-info xmlns="http://www.freedesktop.org/standards/shared-mime-info">
  <mime-type type="text/x-other"><comment>Other</comment><glob pattern="*.other"/></mime-type>
</mime-info>
XML
before=$(snapshot "$other" | grep -v -e '/mime/[^p]' -e 'mimeinfo.cache' -e 'icon-theme.cache' || true)
"$bundle/install.sh" >/dev/null
grep -qx 'Exec=gladewick %f' "$other/applications/$app_id.desktop" || fail "install.sh replaced the installed entry"
[ "$(cat "$other/icons/hicolor/48x48/apps/$app_id.png")" = "installed icon" ] || fail "install.sh replaced the installed icon"
[ -f "$other/icons/hicolor/256x256/apps/$app_id.png" ] || fail "install.sh did not add the missing icon size"
"$bundle/uninstall.sh" >/dev/null
after=$(snapshot "$other" | grep -v -e '/mime/[^p]' -e 'mimeinfo.cache' -e 'icon-theme.cache' || true)
[ "$before" = "$after" ] || fail "files not written by install.sh changed:
$(diff <(echo "$before") <(echo "$after") || true)"
if command -v update-mime-database >/dev/null; then
  grep -q 'x-sims2-package' "$other/mime/globs2" || fail "the remaining file types' cache was removed"
fi
echo "portable scripts check passed"
