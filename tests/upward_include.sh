#!/usr/bin/env bash
# Proves that the build itself keeps includes pointing down: in a scratch copy of the sources,
# one probe file per case is added to a library and compiled alone. A probe that includes a
# header of a layer above (or of a sibling host) must fail for want of that header; the control
# probe, which includes only headers below its library, must compile.
set -u
top=${1:?usage: upward_include.sh SOURCE_DIR}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/upward_include.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# Only configure and the probes need to work; the packaging files are read at configure time.
cp -r "$top/CMakeLists.txt" "$top/src" "$top/tools" "$top/packaging" "$top/man" "$scratch/"

# folder of the probe | header it includes | expected: compiles or fails
cases=(
  "pc|app/program_menus.h|fails"
  "pc|screen/text_screen.h|fails"
  "screen|menu/menu_system.h|fails"
  "plot|app/program.h|fails"
  "plot|hardcopy/printer_channel.h|fails"
  "records|plot/graphics.h|fails"
  "host|host/terminal/terminal_host.h|fails"
  "host/headless|host/terminal/terminal_host.h|fails"
  "host/terminal|host/headless/headless_host.h|fails"
  "host|app/program.h|fails"
  "virtual_printer|hardcopy/printer_channel.h|fails"
  "virtual_printer|pc/host.h|fails"
  "app|records/plot_settings.h|compiles"
  "hardcopy|plot/scatter_plot.h|compiles"
  "host/terminal|host/host_settings.h|compiles"
  "virtual_printer|virtual_printer/page.h|compiles"
)
for i in "${!cases[@]}"; do
  IFS='|' read -r folder header _ <<<"${cases[$i]}"
  printf '#include "%s"\n' "$header" >"$scratch/src/$folder/layering_probe_$i.cpp"
done

cmake -S "$scratch" -B "$scratch/build" -G "Unix Makefiles" -DKELVORAN_TESTS=OFF \
  -DKELVORAN_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=Debug >"$scratch/configure.log" 2>&1 || {
  cat "$scratch/configure.log"
  echo "upward_include: the scratch copy does not configure"
  exit 1
}

status=0
for i in "${!cases[@]}"; do
  IFS='|' read -r folder header expected <<<"${cases[$i]}"
  log=$scratch/probe_$i.log
  if make -C "$scratch/build/src/$folder" "layering_probe_$i.cpp.o" >"$log" 2>&1; then
    got=compiles
  elif grep -q "$header: No such file or directory" "$log"; then
    got=fails
  else
    got="fails for another reason"
  fi
  if [ "$got" = "$expected" ]; then
    echo "ok: src/$folder including \"$header\" $got"
  else
    echo "WRONG: src/$folder including \"$header\" $got, expected: $expected"
    cat "$log"
    status=1
  fi
done
exit $status
