#!/usr/bin/env bash
# Tests the portable bundle where no Qt is installed: a minimal Debian root
# (debootstrap --variant=minbase) with only what every desktop has (the C
# and C++ runtimes, the X11, Wayland and GL client libraries, fontconfig).
# Inside it, as a plain user, every bundled program and plugin must find
# all its libraries, both programs must answer --version, the console must
# write the demo game and build and install a replacement, and the GUI must
# start on the offscreen platform from the bundle's own plugins.
# Runs as root (debootstrap, chroot, mounts).
# usage: scripts/check-portable.sh BUNDLE.tar.gz
#   ROOT_CACHE: where the root's tarball is kept between runs
#   (default /var/cache/gladewick-ci).
set -euo pipefail
bundle=$(realpath "$1")
cache=${ROOT_CACHE:-/var/cache/gladewick-ci}
fail() { echo "FAIL: $*" >&2; exit 1; }

# What a desktop always has, and so what the bundle leaves out.
desktop_libraries=libgl1,libegl1,libopengl0,libx11-6,libx11-xcb1,libxcb1,libwayland-client0,libwayland-cursor0,libwayland-egl1,libfontconfig1,libfreetype6
suite=bookworm
mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}
root_tarball=$cache/$suite-minbase-$(echo "$desktop_libraries" | md5sum | cut -c1-8).tar.gz

work=$(mktemp -d)
root=$work/root
cleanup() {
  for mount in "$root/proc" "$root/dev"; do
    mountpoint -q "$mount" 2>/dev/null && umount -l "$mount"
  done
  rm -rf "$work"
}
trap cleanup EXIT

if [ ! -f "$root_tarball" ]; then
  echo "Making a minimal $suite root (kept in $root_tarball)"
  mkdir -p "$cache" "$root"
  debootstrap --variant=minbase --include="$desktop_libraries" "$suite" "$root" "$mirror" >"$work/debootstrap.log" 2>&1 ||
    { tail -20 "$work/debootstrap.log"; fail "debootstrap"; }
  rm -f "$root"/var/cache/apt/archives/*.deb
  tar -C "$root" -czf "$root_tarball.part" . && mv "$root_tarball.part" "$root_tarball"
  rm -rf "$root"
fi
mkdir -p "$root"
tar -C "$root" -xzf "$root_tarball"
packages=$(chroot "$root" dpkg-query -W -f '${Package}\n')
if grep -qi '^libqt6\|^qt6-' <<<"$packages"; then fail "the root holds Qt"; fi

mount -t proc proc "$root/proc"
mount --bind /dev "$root/dev"
chroot "$root" useradd --create-home player
home=/home/player
tar -C "$root$home" -xzf "$bundle"
folder=$(tar -tzf "$bundle" | awk -F/ 'NR == 1 { print $1 }')
chroot "$root" chown -R player:player "$home"
as_player() {
  chroot --userspec=player:player "$root" env -i HOME=$home PATH=/usr/bin:/bin LANG=C.UTF-8 \
    XDG_DATA_HOME=$home/data WINEPREFIX=$home/demo "$@"
}
app=$home/$folder

# Every ELF file of the bundle finds every library it needs.
missing=$(chroot "$root" sh -c "find '$app' -type f \\( -name '*.so*' -o -perm -u+x \\) -exec sh -c 'file=\$1; head -c4 \"\$file\" | grep -q ELF && ldd \"\$file\" | sed \"s|^|\$file: |\"' _ {} \\;" | grep 'not found' || true)
[ -z "$missing" ] || fail "libraries not found in the minimal root:
$missing"

version=$(as_player "$app/gladewick-cli" --version)
[[ $version == "Gladewick "* ]] || fail "gladewick-cli --version said '$version'"
gui_version=$(as_player "$app/gladewick" --version)
[ "$gui_version" = "$version" ] || fail "gladewick --version said '$gui_version'"
as_player "$app/gladewick-cli" demo-env "$home/demo" >/dev/null
skin=$(as_player "$app/gladewick-cli" demo-env "$home/demo" --print-skin female-maid)
as_player "$app/gladewick-cli" build --npc "Female Maid" --skin "$skin" --name "demo maid" --install --yes
as_player sh -c 'ls "$WINEPREFIX"/drive_c/users/*/*/*/*/SavedSims/Gladewick_Female_Maid.package' >/dev/null ||
  fail "the demo build installed nothing"

# Started by a relative path, and from the menu entry install.sh writes
# (its Exec= taken as a desktop would, with the file argument left out);
# uninstall.sh takes the entry, the icons and the file type away again.
rel_version=$(as_player sh -c "cd $home && ./$folder/gladewick --version")
[ "$rel_version" = "$version" ] || fail "./$folder/gladewick --version said '$rel_version'"
as_player "$app/install.sh" >/dev/null
app_id=io.github.gladewick.Gladewick
entry=$root$home/data/applications/$app_id.desktop
[ -f "$entry" ] || fail "install.sh wrote no menu entry"
[ -f "$root$home/data/icons/hicolor/256x256/apps/$app_id.png" ] || fail "install.sh put no icon in place"
[ -f "$root$home/data/mime/packages/$app_id.xml" ] || fail "install.sh put no file type in place"
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$entry"; fi
exec_line=$(sed -n 's/^Exec=//p' "$entry")
[ "${exec_line% %F}" != "$exec_line" ] || fail "menu entry takes no file: $exec_line"
menu_version=$(as_player sh -c "${exec_line% %F} --version")
[ "$menu_version" = "$version" ] || fail "the menu entry's program said '$menu_version'"
as_player "$app/uninstall.sh" >/dev/null
[ ! -e "$entry" ] && [ -z "$(find "$root$home/data/icons" -name "$app_id.png")" ] || fail "uninstall.sh left files"

# The GUI on the offscreen platform, started through a symlink: it must load
# that platform from the bundle (QT_DEBUG_PLUGINS names where from), paint
# its first window, the title screen, and then the disclaimer that follows
# the start-up (Qt's painting log names each window), and keep running
# until the test ends it.
as_player ln -s "$app/gladewick" "$home/gladewick-link"
as_player sh -c "QT_QPA_PLATFORM=offscreen QT_DEBUG_PLUGINS=1 QT_LOGGING_RULES=qt.widgets.painting=true \
  $home/gladewick-link >$home/gui.log 2>&1 & echo \$! >$home/gui.pid"
pid=$(cat "$root$home/gui.pid")
log=$root$home/gui.log
for _ in $(seq 60); do
  grep -q 'name="frmLegal"' "$log" && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 1
done
shown() { grep -q "name=\"$1\"" "$log"; }
if ! kill -0 "$pid" 2>/dev/null; then
  grep -v '^qt\.' "$log" | tail -20
  fail "gladewick ended by itself"
fi
kill "$pid"
shown frmTitleScreen && shown frmLegal || { grep -v '^qt\.' "$log" | tail -20; fail "no title screen and disclaimer shown"; }
grep -q "$app/plugins/platforms/libqoffscreen.so" "$log" ||
  { grep -v '^qt\.' "$log" | tail -20; fail "the offscreen platform was not loaded from the bundle"; }
[ ! -e "$root$home/data/gladewick/errorlog.txt" ] || { cat "$root$home/data/gladewick/errorlog.txt"; fail "error report written"; }
echo "portable bundle check passed ($(du -h "$bundle" | cut -f1) compressed)"
