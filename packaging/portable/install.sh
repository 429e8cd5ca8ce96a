#!/bin/sh
# Gives the current user a menu entry for Gladewick that starts it from this
# folder, its icon, and The Sims 2's package files opening in it. Nothing
# outside ~/.local/share (or $XDG_DATA_HOME) is touched. After moving this
# folder, run it again; uninstall.sh takes it all away.
set -eu
here=$(cd "$(dirname "$0")" && pwd -P)
data=${XDG_DATA_HOME:-$HOME/.local/share}
app_id=io.github.gladewick.Gladewick

# The program's path as one quoted argument of Exec=: \ " ` $ escaped for
# the quoting, each backslash doubled once more for the string, % doubled.
quoted=$(printf '%s' "$here/gladewick" | sed -e 's/\\/\\\\\\\\/g' -e 's/["`$]/\\\\&/g' -e 's/%/%%/g')

mkdir -p "$data/applications" "$data/mime/packages"
while IFS= read -r line; do
  case $line in
    Exec=*) printf 'Exec="%s" %%f\n' "$quoted" ;;
    *) printf '%s\n' "$line" ;;
  esac
done <"$here/share/applications/$app_id.desktop" >"$data/applications/$app_id.desktop"
for icon in "$here"/share/icons/hicolor/*/apps/$app_id.png; do
  size=$(basename "$(dirname "$(dirname "$icon")")")
  mkdir -p "$data/icons/hicolor/$size/apps"
  cp "$icon" "$data/icons/hicolor/$size/apps/"
done
cp "$here/share/mime/packages/$app_id.xml" "$data/mime/packages/"

# The desktop's caches, where the tools are there; a desktop without them
# reads the files directly.
command -v update-mime-database >/dev/null && update-mime-database "$data/mime" || true
command -v update-desktop-database >/dev/null && update-desktop-database "$data/applications" || true
command -v gtk-update-icon-cache >/dev/null && gtk-update-icon-cache -q -t "$data/icons/hicolor" 2>/dev/null || true
echo "Gladewick is in the menu, starting $here/gladewick."
