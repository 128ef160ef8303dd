# SPDX-License-Identifier: GPL-3.0-or-later
# The installed layout (cmake --install <build> --prefix <dir>, --strip for stripped
# programs):
#   <dir>/bin/ZEPHRAN, <dir>/bin/MEZURIX side by side (the main window starts the converter
#     from its own directory), the lower-case names zephran and mezurix as symbolic links to
#     them, and zephran-cli once it is built;
#   <dir>/share/applications/<app id>.desktop, pointing at <dir>/bin/ZEPHRAN;
#   <dir>/share/metainfo/<app id>.metainfo.xml;
#   <dir>/share/icons/hicolor/<size>/apps/zephran.png and scalable/apps/zephran.svg;
#   <dir>/share/man/man1/ZEPHRAN.1 and MEZURIX.1, with zephran.1 and mezurix.1 linking to them;
#   <dir>/share/doc/ZEPHRAN/README.md, DESIGN.md and LICENSE, and docs/ beside them: the pages
#     the README links to (release-rate.md, vessel-model.md, validation.md, benchmarks.md,
#     case-file.md),
#     docs/images/ (the screenshots) and docs/validation/ (the plots).
#   <dir>/share/zephran/installed, the marker by which the installed program knows it is
#     installed.
# An installed ZEPHRAN writes its detailed report into the user's documents folder, not into
# <dir>/bin; a build folder's, or a copy in a folder of its own (no marker), writes it beside
# the program when that directory can be written, else into the documents folder too.
include(GNUInstallDirs)

# zephran-cli, the command-line program, is installed by src/cli/CMakeLists.txt with its man
# page, which help2man makes from its --help (the two windowed programs take no arguments and
# have hand-written ones in docs/man/).

if(ZEPHRAN_BUILD_GUI)
  install(TARGETS zephran_app mezurix RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${CMAKE_SOURCE_DIR}/docs/man/ZEPHRAN.1 ${CMAKE_SOURCE_DIR}/docs/man/MEZURIX.1
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  # The lower-case command names, and their man pages, as relative symbolic links.
  install(CODE "
    set(root \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
    foreach(pair ZEPHRAN:zephran MEZURIX:mezurix)
      string(REPLACE \":\" \";\" names \"\${pair}\")
      list(GET names 0 upper)
      list(GET names 1 lower)
      file(CREATE_LINK \"\${upper}${CMAKE_EXECUTABLE_SUFFIX}\"
           \"\${root}/${CMAKE_INSTALL_BINDIR}/\${lower}${CMAKE_EXECUTABLE_SUFFIX}\" SYMBOLIC)
      file(CREATE_LINK \"\${upper}.1\" \"\${root}/${CMAKE_INSTALL_MANDIR}/man1/\${lower}.1\"
           SYMBOLIC)
      message(STATUS \"Installing: \${root}/${CMAKE_INSTALL_BINDIR}/\${lower} -> \${upper}\")
    endforeach()
  ")

  # The marker of the installed layout (src/output/files/programdir.h).
  file(WRITE ${CMAKE_BINARY_DIR}/installed
       "This file marks an installed ZEPHRAN: it writes its detailed report ZEPHRANRESULTS.TXT\n"
       "into the user's documents folder rather than beside the program.\n")
  install(FILES ${CMAKE_BINARY_DIR}/installed DESTINATION ${CMAKE_INSTALL_DATADIR}/zephran)

  foreach(size 16 32 48 64 128)
    install(FILES ${CMAKE_SOURCE_DIR}/resources/app/zephran-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME zephran.png)
  endforeach()
  install(FILES ${CMAKE_SOURCE_DIR}/resources/app/zephran.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

  configure_file(${CMAKE_SOURCE_DIR}/resources/zephran.metainfo.xml.in
                 ${CMAKE_BINARY_DIR}/${ZEPHRAN_APP_ID}.metainfo.xml @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/${ZEPHRAN_APP_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

  # The desktop entry needs the absolute path of the installed program, which is known only
  # at install time (--prefix may differ from the configured prefix).
  set(ZEPHRAN_DESKTOP_TEMPLATE ${CMAKE_SOURCE_DIR}/resources/zephran.desktop.in)
  set(ZEPHRAN_DESKTOP_FILE ${CMAKE_BINARY_DIR}/${ZEPHRAN_APP_ID}.desktop)
  install(CODE "
    set(ZEPHRAN_EXEC \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/zephran${CMAKE_EXECUTABLE_SUFFIX}\")
    configure_file(\"${ZEPHRAN_DESKTOP_TEMPLATE}\" \"${ZEPHRAN_DESKTOP_FILE}\" @ONLY)
    file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\"
         TYPE FILE FILES \"${ZEPHRAN_DESKTOP_FILE}\")
  ")
endif()

# The README and the pages it links to, with their pictures, in the folders they have in the
# sources, so that every relative link of the installed pages finds its file
# (tests/install/check-install.sh follows them).
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/DESIGN.md ${CMAKE_SOURCE_DIR}/LICENSE
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_SOURCE_DIR}/docs/release-rate.md ${CMAKE_SOURCE_DIR}/docs/vessel-model.md
              ${CMAKE_SOURCE_DIR}/docs/validation.md ${CMAKE_SOURCE_DIR}/docs/benchmarks.md
              ${CMAKE_SOURCE_DIR}/docs/case-file.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
file(GLOB ZEPHRAN_DOC_SCREENSHOTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/images/*.png)
install(FILES ${ZEPHRAN_DOC_SCREENSHOTS} DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs/images)
file(GLOB ZEPHRAN_DOC_PLOTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/validation/*.png)
install(FILES ${ZEPHRAN_DOC_PLOTS} DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs/validation)
