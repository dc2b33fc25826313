# Installation laid out as a distribution does it (GNUInstallDirs), and a Debian package made
# from that installation by CPack: `cmake --install build --strip`, `cpack --config
# build/CPackConfig.cmake` or `cmake --build build --target package`.

# Debian's documentation folder is named after the package, not the CMake project.
set(CMAKE_INSTALL_DOCDIR "share/doc/kelvoran-plot"
    CACHE PATH "Documentation folder (DATAROOTDIR/doc/kelvoran-plot)")
include(GNUInstallDirs)

set(KELVORAN_MAINTAINER "The kelvoran-plot authors <authors@kelvoran-plot.invalid>"
    CACHE STRING "The package's Maintainer field and the changelog's signature")
set(KELVORAN_PACKAGE_RELEASE 1 CACHE STRING "The Debian revision of the package")

install(TARGETS kelvoran-plot kelvoran-prn RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY examples/ DESTINATION ${CMAKE_INSTALL_DATADIR}/kelvoran-plot/examples
        FILES_MATCHING PATTERN "*.dat")
# The program as one web page, when scripts/build-web.sh has built it (into BUILD/web, as the
# browser test does); a build without emscripten installs everything else.
set(KELVORAN_WEB_PAGE ${CMAKE_BINARY_DIR}/web/kelvoran-plot.html
    CACHE FILEPATH "The page scripts/build-web.sh built, installed in share/kelvoran-plot/web")
install(FILES ${KELVORAN_WEB_PAGE} DESTINATION ${CMAKE_INSTALL_DATADIR}/kelvoran-plot/web OPTIONAL)

# Manual pages and the package's changelog are compressed as Debian wants them: gzip -9n, so
# the same sources always give the same bytes (no name, no time stamp in the header).
set(packaging_out ${CMAKE_BINARY_DIR}/packaging)
set(compressed_out ${packaging_out}/compressed)
set(man_pages kelvoran-plot.1 kelvoran-prn.1)
set(changelog_source ${packaging_out}/changelog.Debian)
configure_file(packaging/changelog.in ${changelog_source} @ONLY)
set(compressed_sources ${changelog_source})
foreach(page IN LISTS man_pages)
  list(APPEND compressed_sources ${PROJECT_SOURCE_DIR}/man/${page})
endforeach()
set(compressed)
foreach(source IN LISTS compressed_sources)
  get_filename_component(name ${source} NAME)
  # gzip replaces the file it compresses, so it works on a copy.
  add_custom_command(OUTPUT ${compressed_out}/${name}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${compressed_out}/${name}
    COMMAND gzip -9nf ${compressed_out}/${name}
    DEPENDS ${source} VERBATIM)
  list(APPEND compressed ${compressed_out}/${name}.gz)
endforeach()
add_custom_target(kelvoran_packaging_files ALL DEPENDS ${compressed})

foreach(page IN LISTS man_pages)
  install(FILES ${compressed_out}/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
install(FILES README.md LICENSE packaging/copyright ${compressed_out}/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES examples/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR}
        RENAME README.examples.md)
# The README's pictures, where its links look for them.
install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs FILES_MATCHING PATTERN "*.png")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelvoran-plot)
set(CPACK_PACKAGE_VENDOR "The kelvoran-plot authors")
set(CPACK_PACKAGE_CONTACT "${KELVORAN_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "scatter plots of KELVORAN DATA files on an emulated PC")
# Lines of at most 79 characters with the leading blank the control file adds.
set(CPACK_PACKAGE_DESCRIPTION
    "kelvoran-plot loads a KELVORAN DATA file, asks for the plot settings on an
80 x 25 text screen and draws a scatter plot of up to three variables against
a fourth in an emulated PC graphics mode, shown in the terminal as sixel,
kitty or iTerm2 images or as Unicode block symbols. The plot prints to Epson
9-pin (ESC/P) and PCL printers through a printer device, a command, a network
printer or a file.

kelvoran-prn plays the printer: it renders a captured printer stream as PNG
or PDF pages at their physical size.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KELVORAN_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${KELVORAN_PACKAGE_RELEASE})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# ncurses-base has only the common terminals' entries; this has most of the others.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS ncurses-term)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
include(CPack)
