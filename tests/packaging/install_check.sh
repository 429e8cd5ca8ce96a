#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what a desktop and a
# shell get: both programs' --version, the desktop entry, the icon sizes,
# the AppStream file, the package file type, the manual pages and the bash
# completion. The validators and the desktop's file-type tools run when they
# are on the machine (CI installs them).
# usage: install_check.sh BUILD_DIR VERSION
set -euo pipefail
build=$1
version=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
app_id=io.github.gladewick.Gladewick
share=$prefix/share

for program in gladewick-cli gladewick; do
  [ -x "$prefix/bin/$program" ] || fail "$program not installed"
  got=$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/$program" --version)
  [ "$got" = "Gladewick $version" ] || fail "$program --version said '$got'"
done
gui_help=$(env -u DISPLAY "$prefix/bin/gladewick" --help)
grep -q -- '--version' <<<"$gui_help" || fail "gladewick --help lists no options"

desktop=$share/applications/$app_id.desktop
[ -f "$desktop" ] || fail "no desktop entry"
grep -qx 'Exec=gladewick %F' "$desktop" || fail "desktop entry does not start gladewick with the file"
grep -q '^MimeType=application/x-sims2-package;application/x-sims2pack;' "$desktop" ||
  fail "desktop entry does not open packages and Sims2Pack downloads"
grep -q '^MimeType=.*application/zip;' "$desktop" || fail "desktop entry does not offer to open archives"
for size in 48 64 128 256; do
  icon=$share/icons/hicolor/${size}x${size}/apps/$app_id.png
  [ -f "$icon" ] || fail "no ${size}px icon"
  # PNG width and height: big-endian at bytes 16 and 20.
  dims=$(od -An -tu1 -j16 -N8 "$icon" | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }')
  [ "$dims" = "${size}x${size}" ] || fail "${size}px icon is $dims"
done
metainfo=$share/metainfo/$app_id.metainfo.xml
[ -f "$metainfo" ] || fail "no AppStream file"
grep -q "<release version=\"$version\"" "$metainfo" || fail "AppStream file lacks release $version"
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$desktop"; fi
if command -v appstreamcli >/dev/null; then appstreamcli validate --no-net "$metainfo" >/dev/null; fi

# The package file type: a valid shared-mime-info file that, installed in a
# scratch data folder, makes the desktop call a demo skin a Sims 2 package;
# a file of other content named .dat is told by its "DBPF" magic alone.
mime=$share/mime/packages/$app_id.xml
[ -f "$mime" ] || fail "no file type for packages"
if command -v xmllint >/dev/null; then xmllint --noout "$mime"; fi
if command -v update-mime-database >/dev/null; then
  errors=$(XDG_DATA_DIRS=$share update-mime-database "$share/mime" 2>&1 >/dev/null)
  [ -z "$errors" ] || fail "update-mime-database: $errors"
  [ -f "$share/mime/mime.cache" ] || fail "update-mime-database wrote no cache"
  if command -v xdg-mime >/dev/null && command -v mimetype >/dev/null; then
    "$prefix/bin/gladewick-cli" demo-env "$prefix/demo" >/dev/null
    skin=$("$prefix/bin/gladewick-cli" demo-env "$prefix/demo" --print-skin female-maid)
    cp "$skin" "$prefix/skin-by-content.dat"
    for file in "$skin" "$prefix/skin-by-content.dat"; do
      type=$(XDG_DATA_HOME=$prefix/none XDG_DATA_DIRS=$share XDG_CURRENT_DESKTOP= xdg-mime query filetype "$file")
      [ "$type" = application/x-sims2-package ] || fail "xdg-mime calls $(basename "$file") $type"
    done
    # A Sims2Pack download by its name and, named otherwise, by its header.
    printf 'Sims2 Packager 1.0\0\0\0\0' >"$prefix/download.sims2pack"
    cp "$prefix/download.sims2pack" "$prefix/download-by-content.bin"
    for file in "$prefix/download.sims2pack" "$prefix/download-by-content.bin"; do
      type=$(XDG_DATA_HOME=$prefix/none XDG_DATA_DIRS=$share XDG_CURRENT_DESKTOP= xdg-mime query filetype "$file")
      [ "$type" = application/x-sims2pack ] || fail "xdg-mime calls $(basename "$file") $type"
    done
  fi
fi

# The manual page and the completion list every command that --help lists.
commands=$("$prefix/bin/gladewick-cli" --help | awk '/^Commands/ { on = 1; next } /^$/ { on = 0 } on { print $1 }' | sort -u)
[ -n "$commands" ] || fail "--help lists no commands"
for page in gladewick-cli gladewick; do
  [ -f "$share/man/man1/$page.1.gz" ] || fail "no manual page $page(1)"
done
manual=$(gzip -dc "$share/man/man1/gladewick-cli.1.gz" | sed 's/\\-/-/g')
for word in $commands WINEPREFIX XDG_DATA_HOME; do
  grep -q -- "$word" <<<"$manual" || fail "gladewick-cli(1) does not mention $word"
done
completion=$share/bash-completion/completions/gladewick-cli
[ -f "$completion" ] || fail "no bash completion"
if [ -f /usr/share/bash-completion/bash_completion ]; then
  complete_line() {
    # Completes the words of $1 with the cursor at the end, printing the candidates.
    PATH=$prefix/bin:$PATH bash -c '
      source /usr/share/bash-completion/bash_completion
      source "$1"
      COMP_LINE=$2; COMP_POINT=${#COMP_LINE}
      read -ra COMP_WORDS <<<"$COMP_LINE"
      [[ $COMP_LINE == *" " ]] && COMP_WORDS+=("")
      COMP_CWORD=$(( ${#COMP_WORDS[@]} - 1 ))
      _gladewick_cli gladewick-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
      printf "%s\n" "${COMPREPLY[@]}"' _ "$completion" "$1"
  }
  offered=$(complete_line "gladewick-cli " | sort -u)
  for command in $commands; do
    grep -qx "$command" <<<"$offered" || fail "completion does not offer $command"
  done
  # (captured first: grep -q ending early would break the pipe under pipefail)
  options=$(complete_line "gladewick-cli build --")
  grep -qx -- '--skin' <<<"$options" || fail "completion does not offer build's --skin"
  names=$(complete_line "gladewick-cli build --npc Female")
  grep -qx 'Female\\ Maid' <<<"$names" || fail "completion does not offer NPC names"
fi
echo "install check passed"
