#!/usr/bin/env bash
# Proves that the build itself keeps includes pointing down: in a scratch copy of the sources,
# one probe file per case is added to a library and compiled alone. A probe that includes a
# header of a layer above (or of a sibling host) must fail for want of that header; the control
# probes, which include only headers below their library, must compile. Then the libraries'
# links, read from CMake's dependency graph of the scratch copy: a library must not reach what
# it may not use even through the libraries it links (ncurses, whose headers every compiler
# finds, or the program), and a control case must be found to reach what it does.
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
  "host/web|host/terminal/terminal_host.h|fails"
  "host/web|app/program.h|fails"
  "host|host/printer/printer_port.h|fails"
  "host/printer|host/terminal/terminal_host.h|fails"
  "picture|host/host_settings.h|fails"
  "picture|host/terminal/terminal_host.h|fails"
  "pc|picture/picture.h|fails"
  "plot|picture/picture.h|fails"
  "virtual_printer|app/program.h|fails"
  "virtual_printer|host/host_settings.h|fails"
  "virtual_printer|hardcopy/printer_channel.h|fails"
  "virtual_printer|pc/host.h|fails"
  "deflate|virtual_printer/page.h|fails"
  "deflate|picture/picture.h|fails"
  "picture|virtual_printer/page.h|fails"
  "hardcopy|plot/graphics.h|fails"
  "app|records/plot_settings.h|compiles"
  "hardcopy|pc/machine.h|compiles"
  "host/terminal|host/host_settings.h|compiles"
  "virtual_printer|virtual_printer/page.h|compiles"
  "host/web|virtual_printer/pdf_writer.h|compiles"
  "virtual_printer|deflate/line_deflate.h|compiles"
  "host/terminal|picture/picture.h|compiles"
  "plot|pc/bitmap_font.h|compiles"
  "picture|pc/bitmap_font.h|compiles"
)
for i in "${!cases[@]}"; do
  IFS='|' read -r folder header _ <<<"${cases[$i]}"
  printf '#include "%s"\n' "$header" >"$scratch/src/$folder/layering_probe_$i.cpp"
done

mkdir -p "$scratch/graph"
cmake -S "$scratch" -B "$scratch/build" -G "Unix Makefiles" -DKELVORAN_TESTS=OFF \
  -DKELVORAN_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=Debug --graphviz="$scratch/graph/links.dot" >"$scratch/configure.log" 2>&1 || {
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

# library | what it must not reach (a library's name, or a pattern of a system library) |
# expected: reaches or does not reach
link_cases=(
  "kelvoran_picture|ncurses|does not reach"
  "kelvoran_picture|kelvoran_host|does not reach"
  "kelvoran_pc|kelvoran_picture|does not reach"
  "kelvoran_virtual_printer|kelvoran_app|does not reach"
  "kelvoran_virtual_printer|kelvoran_hardcopy|does not reach"
  "kelvoran_virtual_printer|kelvoran_pc|does not reach"
  "kelvoran_deflate|zlib|does not reach"
  "kelvoran_virtual_printer|kelvoran_deflate|reaches"
  "kelvoran_host_headless|ncurses|does not reach"
  "kelvoran_host_terminal|ncurses|reaches"
)
for link_case in "${link_cases[@]}"; do
  IFS='|' read -r library target expected <<<"$link_case"
  # CMake writes, for each target, the graph of everything it links, directly or not.
  graph=$scratch/graph/links.dot.$library
  if ! grep -q "label = \"$library\"" "$scratch/graph/links.dot"; then
    got="is no library of the build"
  elif [ ! -f "$graph" ]; then
    got="does not reach"  # it links nothing, so CMake writes it no graph of its own
  elif case $target in kelvoran_*) grep -q "label = \"$target\"" "$graph" ;;
    *) grep 'label = ' "$graph" | grep -qi "$target" ;; esac; then
    got=reaches
  else
    got="does not reach"
  fi
  if [ "$got" = "$expected" ]; then
    echo "ok: $library $got $target"
  else
    echo "WRONG: $library $got $target, expected: $expected"
    status=1
  fi
done
exit $status
