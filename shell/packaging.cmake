# The Debian package: `cpack -G DEB` in the build folder writes varlo_<version>_<arch>.deb.
# dpkg-shlibdeps finds the libraries the programs link; the rest the game needs at run time
# is named here: the fonts its pictures and lettering are made with, and Qt Multimedia, whose
# QAudioSink plays through a PulseAudio server (PipeWire's serves the same protocol).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME varlo)
set(CPACK_PACKAGE_VENDOR "The Varlo developers")
set(CPACK_PACKAGE_CONTACT "The Varlo developers <varlo@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION "A slot machine as it stood in a club: five reels, nine lines, a Wild,
and a scattered Heart that starts free spins. The coins are play money.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "fonts-comic-neue, fonts-liberation2, fonts-noto-color-emoji, libqt6multimedia6, pulseaudio | pipewire-pulse")
include(CPack)
