#!/bin/sh
# Takes away what install.sh put in place for the current user: only the
# files it recorded as written, then the desktop's caches where nothing else
# is left that they describe (else they are brought up to date), then the
# folders it made, when empty. The program's own folder
# ($XDG_DATA_HOME/gladewick, with the stored replacements) is left alone; so
# is this unpacked folder.
set -eu
here=$(cd "$(dirname "$0")" && pwd -P)
data=${XDG_DATA_HOME:-$HOME/.local/share}
record=$here/installed-files.txt
if [ ! -f "$record" ]; then
  echo "Nothing to remove: install.sh has not been run from $here."
  exit 0
fi

grep '^file ' "$record" | while IFS= read -r line; do
  rm -f "${line#file }"
done

# True when folder holds a file other than those named (the caches).
holds_other() {
  folder=$1
  shift
  [ -d "$folder" ] || return 1
  for name in "$@"; do set -- "$@" ! -name "$name"; shift; done
  [ -n "$(find "$folder" -type f "$@" -print | head -n 1)" ]
}

mime=$data/mime
if holds_other "$mime/packages"; then
  ! command -v update-mime-database >/dev/null || update-mime-database "$mime" || true
elif [ -d "$mime" ]; then
  # update-mime-database's own output: everything but packages/.
  find "$mime" -mindepth 1 -maxdepth 1 ! -name packages -exec rm -rf {} +
fi
applications=$data/applications
if holds_other "$applications" mimeinfo.cache; then
  ! command -v update-desktop-database >/dev/null || update-desktop-database "$applications" || true
else
  rm -f "$applications/mimeinfo.cache"
fi
hicolor=$data/icons/hicolor
if holds_other "$hicolor" icon-theme.cache; then
  ! command -v gtk-update-icon-cache >/dev/null || gtk-update-icon-cache -q -t "$hicolor" 2>/dev/null || true
else
  rm -f "$hicolor/icon-theme.cache"
fi

# Deepest first, and only when empty.
grep '^dir ' "$record" | sed 's/^dir //' | sort -r | while IFS= read -r folder; do
  rmdir "$folder" 2>/dev/null || true
done
rm -f "$record"
echo "Gladewick's menu entry, icon and file type are removed."
