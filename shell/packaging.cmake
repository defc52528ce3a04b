# The Debian package: `cpack -G DEB` in the build folder writes varlo_<version>_<arch>.deb.
# dpkg-shlibdeps finds the libraries the programs link; the rest the game needs at run time
# is named here: the fonts its pictures and lettering are made with, and Qt Multimedia, whose
# QAudioSink plays through a PulseAudio server (PipeWire's serves the same protocol). Qt's
# Wayland platform is recommended: without it the game runs under XWayland on a Wayland desktop.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME varlo)
set(CPACK_PACKAGE_VENDOR "The Varlo developers")
set(CPACK_PACKAGE_CONTACT "The Varlo developers <varlo@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "poker machine with five reels, nine lines and a double-up")
set(CPACK_PACKAGE_DESCRIPTION "A slot machine as it stood in a club: five reels, nine lines, a Wild,
and a scattered Heart that starts free spins. The coins are play money.")
set(CPACK_STRIP_FILES ON)
# The package's files as installed under /usr, so what the install writes itself (the desktop
# entry's path to the game) names the path it will have.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "fonts-comic-neue, fonts-liberation2, fonts-noto-color-emoji, libqt6multimedia6, pulseaudio | pipewire-pulse")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
include(CPack)

# What Debian asks of a package besides its programs: a manual page for each program, the
# changelog and the copyright. Manual pages and the changelog go compressed, without the time
# of compression, so that the same sources make the same package.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(package_sources ${PROJECT_SOURCE_DIR}/shell/package)
set(package_docs ${PROJECT_BINARY_DIR}/package-docs)
# The odds program's page is written from its own --help, so it lists the options it takes.
add_custom_command(OUTPUT ${package_docs}/varlo-odds.6
  COMMAND ${CMAKE_COMMAND} -E make_directory ${package_docs}
  COMMAND Python3::Interpreter ${package_sources}/odds_manual.py $<TARGET_FILE:varlo-odds> ${PROJECT_VERSION}
          ${package_docs}/varlo-odds.6
  DEPENDS varlo-odds ${package_sources}/odds_manual.py
  COMMENT "Writing the odds program's manual page from its --help")
set(compressed "")
foreach(source ${package_sources}/varlo.6 ${package_sources}/changelog ${package_docs}/varlo-odds.6)
  get_filename_component(name ${source} NAME)
  add_custom_command(OUTPUT ${package_docs}/${name}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${package_docs}
    COMMAND ${CMAKE_COMMAND} -DIN=${source} -DOUT=${package_docs}/${name}.gz -P ${package_sources}/compress.cmake
    DEPENDS ${source} ${package_sources}/compress.cmake)
  list(APPEND compressed ${package_docs}/${name}.gz)
endforeach()
add_custom_target(package_docs ALL DEPENDS ${compressed})
install(FILES ${package_docs}/varlo.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${package_docs}/varlo-odds.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${package_docs}/changelog.gz ${package_sources}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
