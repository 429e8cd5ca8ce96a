#!/usr/bin/env bash
# Writes the portable bundle BUILD_DIR/gladewick-VERSION-linux-x86_64.tar.gz:
# both programs, every shared library they and Qt's platform plugins (xcb,
# wayland, offscreen) need beyond what a desktop always has (the C and C++
# runtimes, the X11, Wayland and GL client libraries, fontconfig), found
# through $ORIGIN-relative run paths; a qt.conf, the icon, the desktop
# entry, the AppStream and file-type files, and install.sh / uninstall.sh
# for a menu entry pointing into the unpacked folder. Libraries are found
# by following each file's needs (readelf) as the build machine resolves
# them (ldd), so a library a new feature links is picked up without a list.
# usage: scripts/make-portable.sh BUILD_DIR VERSION
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "$1")
version=$2
app_id=io.github.gladewick.Gladewick
name=gladewick-$version
stage=$build/portable
bundle=$stage/$name
tarball=$build/$name-linux-x86_64.tar.gz
for tool in patchelf readelf ldd strip; do
  command -v "$tool" >/dev/null || { echo "make-portable.sh: $tool is needed" >&2; exit 1; }
done

# A desktop's own libraries, by soname: the bundle must use the system's,
# which match its graphics driver, display server and font set-up.
is_system_library() {
  case $1 in
    ld-linux*.so.* | libc.so.* | libm.so.* | libdl.so.* | libpthread.so.* | librt.so.* | libresolv.so.* | libutil.so.* | \
    libstdc++.so.* | libgcc_s.so.* | \
    libGL.so.* | libEGL.so.* | libGLX.so.* | libGLdispatch.so.* | libOpenGL.so.* | libgbm.so.* | libdrm.so.* | \
    libX11.so.* | libX11-xcb.so.* | libxcb.so.* | libXau.so.* | libXdmcp.so.* | \
    libwayland-client.so.* | libwayland-cursor.so.* | libwayland-egl.so.* | \
    libfontconfig.so.* | libfreetype.so.*) return 0 ;;
  esac
  return 1
}

qt_plugins=$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/qt6/plugins)
plugins=(platforms/libqxcb.so platforms/libqoffscreen.so platforms/libqwayland-egl.so platforms/libqwayland-generic.so)
for group in xcbglintegrations wayland-shell-integration wayland-graphics-integration-client wayland-decoration-client; do
  for plugin in "$qt_plugins/$group"/*.so; do
    [ -e "$plugin" ] && plugins+=("$group/$(basename "$plugin")")
  done
done
for plugin in "${plugins[@]}"; do
  [ -f "$qt_plugins/$plugin" ] || { echo "make-portable.sh: Qt plugin $plugin missing (qt6-wayland installed?)" >&2; exit 1; }
done

rm -rf "$stage"
mkdir -p "$bundle/lib" "$bundle/plugins"
install -m755 "$build/gladewick" "$build/cli/gladewick-cli" "$bundle/"
strip --strip-unneeded "$bundle/gladewick" "$bundle/gladewick-cli"
for plugin in "${plugins[@]}"; do
  mkdir -p "$bundle/plugins/$(dirname "$plugin")"
  install -m644 "$qt_plugins/$plugin" "$bundle/plugins/$plugin"
done

# Every library reached from the programs and plugins without passing
# through a system library, copied once.
declare -A seen=()
queue=("$bundle/gladewick" "$bundle/gladewick-cli")
for plugin in "${plugins[@]}"; do queue+=("$bundle/plugins/$plugin"); done
while [ ${#queue[@]} -gt 0 ]; do
  file=${queue[0]}
  queue=("${queue[@]:1}")
  declare -A where=()
  while read -r soname _ path _; do
    [ -n "$path" ] && where[$soname]=$path
  done < <(ldd "$file" | grep '=> /')
  for needed in $(readelf -d "$file" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    is_system_library "$needed" && continue
    [ -n "${seen[$needed]:-}" ] && continue
    seen[$needed]=1
    [ -n "${where[$needed]:-}" ] || { echo "make-portable.sh: $file needs $needed, not found here" >&2; exit 1; }
    install -m644 "$(realpath "${where[$needed]}")" "$bundle/lib/$needed"
    queue+=("$bundle/lib/$needed")
  done
  unset where
done

# Run paths: the programs look in lib/, the libraries beside themselves,
# each plugin two folders up.
patchelf --set-rpath '$ORIGIN/lib' "$bundle/gladewick" "$bundle/gladewick-cli"
for lib in "$bundle"/lib/*; do patchelf --set-rpath '$ORIGIN' "$lib"; done
for plugin in "${plugins[@]}"; do patchelf --set-rpath '$ORIGIN/../../lib' "$bundle/plugins/$plugin"; done

# Qt reads qt.conf beside the program it started (through a symlink too,
# as it finds its program's own path), so it takes its plugins from here
# and never from a Qt installed on the system.
printf '[Paths]\nPrefix = .\nPlugins = plugins\n' >"$bundle/qt.conf"

mkdir -p "$bundle/share/applications" "$bundle/share/metainfo" "$bundle/share/mime/packages"
install -m644 "$source_dir/packaging/$app_id.desktop" "$bundle/share/applications/"
install -m644 "$build/packaging/$app_id.metainfo.xml" "$bundle/share/metainfo/"
install -m644 "$source_dir/packaging/$app_id.mime.xml" "$bundle/share/mime/packages/$app_id.xml"
for size in 48 64 128 256; do
  mkdir -p "$bundle/share/icons/hicolor/${size}x${size}/apps"
  install -m644 "$source_dir/assets/app_icon_$size.png" "$bundle/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
done
install -m755 "$source_dir/packaging/portable/install.sh" "$source_dir/packaging/portable/uninstall.sh" "$bundle/"
glibc=$(ldd --version | awk 'NR == 1 { print $NF }')
sed "s/@GLIBC_VERSION@/$glibc/" "$source_dir/packaging/portable/README.txt.in" >"$bundle/README.txt"

tar -C "$stage" --owner=0 --group=0 -cf - "$name" | gzip -9 >"$tarball"
echo "$tarball: $(du -h "$tarball" | cut -f1), needs glibc $glibc or newer"
