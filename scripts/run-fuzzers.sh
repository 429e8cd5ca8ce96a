#!/usr/bin/env bash
# Builds every fuzz target with clang and the sanitizers and runs each for a
# short fixed time, seeded from the demo game's packages and the resources in
# them, so that a reader that crashes, hangs or runs out of memory on a small
# change of real input fails the run.
# usage: scripts/run-fuzzers.sh GLADEWICK_CLI [SECONDS_EACH]
#   GLADEWICK_CLI: a built gladewick-cli, used to write the demo game and to
#   take resources out of its packages. FUZZ_BUILD_DIR (default build-fuzz)
#   and FUZZ_SEEDS (extra seed files or folders, e.g. test data) may be given.
set -euo pipefail
cd "$(dirname "$0")/.."
cli=$(realpath "$1")
seconds=${2:-20}
build_dir=${FUZZ_BUILD_DIR:-build-fuzz}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

clang_flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
CXX=clang++ cmake -S . -B "$build_dir" -DGLADEWICK_BUILD_FUZZ=ON -DGLADEWICK_BUILD_GUI=OFF \
  -DGLADEWICK_BUILD_TESTS=OFF -DGLADEWICK_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="$clang_flags" >/dev/null
cmake --build "$build_dir" -j"$(nproc)" --target fuzzers
targets=$(find "$build_dir/fuzz" -maxdepth 1 -type f -name 'fuzz_*' -executable -printf '%f\n' | sort)
artifacts=$PWD/$build_dir/fuzz-artifacts
mkdir -p "$artifacts"

# Seeds: the demo game's packages, and from each package the first resource
# of every kind the readers take, both as stored and expanded.
"$cli" demo-env "$work/demo" >/dev/null
mkdir -p "$work/packages" "$work/resources" "$work/stored"
n=0
while IFS= read -r -d '' package; do
  n=$((n + 1))
  cp "$package" "$work/packages/$n.package"
  for type in FC6EB1F7 4E6D6150 1C4A276C EBCF3E27 AC506764 AC4F8687 7BA3838C 49596978 EBFEE342; do
    "$cli" extract "$package" "$type" -o "$work/resources/$n-$type" 2>/dev/null || true
    "$cli" extract "$package" "$type" --raw -o "$work/stored/$n-$type" 2>/dev/null || true
  done
done < <(find "$work/demo" -name '*.package' -print0)
find "$work/resources" "$work/stored" -empty -delete
for extra in ${FUZZ_SEEDS:-}; do
  [ -e "$extra" ] && find "$extra" -type f -size -4M -exec cp -t "$work/packages" {} +
done
# Mesh data bodies: the demo game's, and those in the extra seed packages.
mkdir -p "$work/meshes"
cp "$work/resources/"*-AC4F8687 "$work/meshes/" 2>/dev/null || true
for package in "$work/packages"/*; do
  "$cli" extract "$package" AC4F8687 -o "$work/meshes/$(basename "$package").gmdc" 2>/dev/null || true
done
find "$work/meshes" -empty -delete
# Downloads: a .sims2pack, and archives of each kind holding packages, a
# readme, the .sims2pack and a link; the extra seeds' archives too.
mkdir -p "$work/downloads" "$work/archived"
xml='<?xml version="1.0"?><Sims2Package type="assets"><PackagedFile><Name>a.package</Name><Length>8</Length><Type>part</Type><Offset>0</Offset></PackagedFile><PackagedFile><Name>b.txt</Name><Length>2</Length><Offset>8</Offset></PackagedFile></Sims2Package>'
{
  printf 'Sims2 Packager 1.0'
  printf "\\x$(printf %02x $((${#xml} & 255)))\\x$(printf %02x $((${#xml} >> 8)))\\x00\\x00"
  printf '%s' "$xml"
  printf 'DBPFdatahi'
} >"$work/downloads/seed.sims2pack"
cp "$work/downloads/seed.sims2pack" "$work/archived/"
mapfile -t small < <(find "$work/packages" -type f -size -64k)  # no pipe into head: pipefail
[ ${#small[@]} -gt 0 ] && cp "${small[@]:0:3}" "$work/archived/"
echo "thanks for downloading" >"$work/archived/readme.txt"
ln -s readme.txt "$work/archived/link.package"
for format in zip 7z tar.gz tar.xz; do
  (cd "$work/archived" && bsdtar -a -cf "$work/downloads/seed.$format" .)
done
for extra in ${FUZZ_SEEDS:-}; do
  [ -e "$extra" ] && find "$extra" -type f \( -name '*.rar' -o -name '*.zip' -o -name '*.7z' \) -size -4M -exec cp -t "$work/downloads" {} +
done
echo "fuzz seeds: $(ls "$work/packages" | wc -l) packages, $(ls "$work/resources" | wc -l) resources, $(ls "$work/downloads" | wc -l) downloads"

for target in $targets; do
  case $target in
    fuzz_package_reader) seeds=("$work/packages") ;;
    fuzz_decompress) seeds=("$work/stored") ;;
    fuzz_geometry_data) seeds=("$work/meshes") ;;
    fuzz_sims2pack_reader | fuzz_archive_intake) seeds=("$work/downloads") ;;
    *) seeds=("$work/resources") ;;
  esac
  mkdir -p "$work/corpus-$target"
  echo "fuzzing $target for ${seconds}s"
  "$build_dir/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$artifacts/$target-" "$work/corpus-$target" "${seeds[@]}" >"$work/$target.log" 2>&1 || {
    tail -n 60 "$work/$target.log"
    echo "fuzz target $target failed; the input is in $artifacts" >&2
    exit 1
  }
  grep -E '^stat::number_of_executed_units' "$work/$target.log" || true
done
