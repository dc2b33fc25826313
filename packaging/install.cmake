# Installation laid out as a distribution does it (GNUInstallDirs): `cmake --install build
# --strip --prefix ~/.local`, or the Debian package (debian/), whose build installs exactly
# this. Files added here reach the package with no change to debian/.

# Debian's documentation folder is named after the package, not the CMake project.
set(CMAKE_INSTALL_DOCDIR "share/doc/kelvoran-plot"
    CACHE PATH "Documentation folder (DATAROOTDIR/doc/kelvoran-plot)")
include(GNUInstallDirs)

install(TARGETS kelvoran-plot kelvoran-prn RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES man/kelvoran-plot.1 man/kelvoran-prn.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(DIRECTORY examples/ DESTINATION ${CMAKE_INSTALL_DATADIR}/kelvoran-plot/examples
        FILES_MATCHING PATTERN "*.dat")
# The program as one web page, when scripts/build-web.sh has built it (into BUILD/web, as the
# browser test and the Debian package's build do); a build without emscripten installs
# everything else.
set(KELVORAN_WEB_PAGE ${CMAKE_BINARY_DIR}/web/kelvoran-plot.html
    CACHE FILEPATH "The page scripts/build-web.sh built, installed in share/kelvoran-plot/web")
install(FILES ${KELVORAN_WEB_PAGE} DESTINATION ${CMAKE_INSTALL_DATADIR}/kelvoran-plot/web OPTIONAL)

# The desktop: a menu entry that opens a data file in a terminal, the icon, and the file
# type that tells a KELVORAN DATA file by its first line.
install(FILES packaging/kelvoran-plot.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/kelvoran-plot.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES packaging/kelvoran-plot.mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME kelvoran-plot.xml)
install(FILES packaging/completion/kelvoran-plot packaging/completion/kelvoran-prn
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The Debian package has the licence in its copyright file.
option(KELVORAN_INSTALL_LICENSE "Install LICENSE with the documentation" ON)
if(KELVORAN_INSTALL_LICENSE)
  install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
install(FILES examples/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR}
        RENAME README.examples.md)
# The examples also where Debian keeps a package's examples, as a link: the files themselves
# stay outside the documentation, which a minimal system may leave out.
file(RELATIVE_PATH examples_from_docdir /${CMAKE_INSTALL_DOCDIR}
     /${CMAKE_INSTALL_DATADIR}/kelvoran-plot/examples)
install(CODE "file(CREATE_LINK ${examples_from_docdir}
  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DOCDIR}/examples\" SYMBOLIC)")
# The README's pictures, where its links look for them.
install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs FILES_MATCHING PATTERN "*.png")
