# The program for the browser, built by scripts/build-web.sh with emcmake: the libraries of
# src/ (CMakeLists.txt adds them) with the browser host (src/host/web/), the virtual printer
# (src/virtual_printer/), and one page that holds them all (kelvoran-plot.html), which
# opens from file:// or any web server with no network.

add_executable(kelvoran-plot-module ${PROJECT_SOURCE_DIR}/src/web_main.cpp)
set_target_properties(kelvoran-plot-module PROPERTIES SUFFIX ".js")
target_link_libraries(kelvoran-plot-module PRIVATE kelvoran_app kelvoran_host_web)
file(GLOB page_examples CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/examples/*.dat)
set(page_embedded)
foreach(example ${page_examples})
  get_filename_component(example_name ${example} NAME)
  list(APPEND page_embedded "--embed-file=${example}@/data/${example_name}")
endforeach()
target_link_options(kelvoran-plot-module PRIVATE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sMODULARIZE -sEXPORT_NAME=KelvoranPlot -sSINGLE_FILE -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=FS
  ${page_embedded})
set_property(TARGET kelvoran-plot-module APPEND PROPERTY LINK_DEPENDS ${page_examples})

set(page ${CMAKE_BINARY_DIR}/kelvoran-plot.html)
add_custom_command(OUTPUT ${page}
  COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${PROJECT_SOURCE_DIR}/web/kelvoran-plot.html
          -DSTYLE=${PROJECT_SOURCE_DIR}/web/page.css -DSCRIPT=${PROJECT_SOURCE_DIR}/web/page.js
          -DMODULE=$<TARGET_FILE:kelvoran-plot-module> -DOUTPUT=${page}
          -P ${PROJECT_SOURCE_DIR}/web/inline_page.cmake
  DEPENDS kelvoran-plot-module ${PROJECT_SOURCE_DIR}/web/kelvoran-plot.html
          ${PROJECT_SOURCE_DIR}/web/page.css ${PROJECT_SOURCE_DIR}/web/page.js
          ${PROJECT_SOURCE_DIR}/web/inline_page.cmake
  COMMENT "Putting the page together: kelvoran-plot.html")
add_custom_target(kelvoran-plot-page ALL DEPENDS ${page})
