#!/bin/sh
# Gives the current user a menu entry for Gladewick that starts it from this
# folder, its icon, and The Sims 2's package files opening in it. Nothing
# outside ~/.local/share (or $XDG_DATA_HOME) is touched, and there only files
# this script writes: an entry, icon or file type already in place (another
# install of Gladewick) is left as it is. What was written, and each folder
# made for it, is recorded in this folder for uninstall.sh. After moving
# this folder, run it again.
set -eu
here=$(cd "$(dirname "$0")" && pwd -P)
data=${XDG_DATA_HOME:-$HOME/.local/share}
app_id=io.github.gladewick.Gladewick
record=$here/installed-files.txt
new_record=$record.new

# The program's path as one quoted argument of Exec=: \ " ` $ escaped for
# the quoting, each backslash doubled once more for the string, % doubled.
quoted=$(printf '%s' "$here/gladewick" | sed -e 's/\\/\\\\\\\\/g' -e 's/["`$]/\\\\&/g' -e 's/%/%%/g')

touch "$record"
: >"$new_record"
ours() { grep -qxF "$1" "$record"; }
# Folders are made one level at a time, so that each one made here is known.
make_folder() {
  [ -d "$1" ] && return 0
  make_folder "$(dirname "$1")"
  mkdir "$1"
  printf 'dir %s\n' "$1" >>"$new_record"
}
# True when target may be written: it is not there, or this script wrote it.
claim() {
  if [ -e "$1" ] || [ -L "$1" ]; then
    if ! ours "file $1"; then
      echo "Left in place, written by another install of Gladewick: $1"
      return 1
    fi
  fi
  make_folder "$(dirname "$1")"
  printf 'file %s\n' "$1" >>"$new_record"
}
# Earlier folders stay recorded, as long as they are still there.
grep '^dir ' "$record" | while IFS= read -r line; do
  [ -d "${line#dir }" ] && printf '%s\n' "$line" >>"$new_record"
done

entry=$data/applications/$app_id.desktop
if claim "$entry"; then
  while IFS= read -r line; do
    case $line in
      Exec=*) printf 'Exec="%s" %%F\n' "$quoted" ;;
      *) printf '%s\n' "$line" ;;
    esac
  done <"$here/share/applications/$app_id.desktop" >"$entry"
fi
for icon in "$here"/share/icons/hicolor/*/apps/$app_id.png; do
  size=$(basename "$(dirname "$(dirname "$icon")")")
  target=$data/icons/hicolor/$size/apps/$app_id.png
  if claim "$target"; then cp "$icon" "$target"; fi
done
target=$data/mime/packages/$app_id.xml
if claim "$target"; then cp "$here/share/mime/packages/$app_id.xml" "$target"; fi
mv "$new_record" "$record"

# The desktop's caches, where the tools are there; a desktop without them
# reads the files directly.
[ ! -d "$data/mime/packages" ] || ! command -v update-mime-database >/dev/null ||
  update-mime-database "$data/mime" || true
[ ! -d "$data/applications" ] || ! command -v update-desktop-database >/dev/null ||
  update-desktop-database "$data/applications" || true
[ ! -d "$data/icons/hicolor" ] || ! command -v gtk-update-icon-cache >/dev/null ||
  gtk-update-icon-cache -q -t "$data/icons/hicolor" 2>/dev/null || true
echo "Gladewick is in the menu, starting $here/gladewick."
