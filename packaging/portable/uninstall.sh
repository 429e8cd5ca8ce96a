#!/bin/sh
# Takes away what install.sh put in place for the current user. The
# program's own folder ($XDG_DATA_HOME/gladewick, with the stored
# replacements) is left alone; so is this unpacked folder.
set -eu
data=${XDG_DATA_HOME:-$HOME/.local/share}
app_id=io.github.gladewick.Gladewick
rm -f "$data/applications/$app_id.desktop" "$data/mime/packages/$app_id.xml" \
  "$data"/icons/hicolor/*/apps/$app_id.png
command -v update-mime-database >/dev/null && update-mime-database "$data/mime" || true
command -v update-desktop-database >/dev/null && update-desktop-database "$data/applications" || true
command -v gtk-update-icon-cache >/dev/null && gtk-update-icon-cache -q -t "$data/icons/hicolor" 2>/dev/null || true
echo "Gladewick's menu entry, icon and file type are removed."
