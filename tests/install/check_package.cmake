# Builds the Debian package with cpack and reads it back with dpkg-deb: its name and version,
# the packages its Depends pull (the Qt libraries it links, Qt Multimedia and a sound server,
# the fonts), the Wayland platform it recommends, the files a desktop finds (programs, desktop
# entry, metainfo, icons, manual pages), the sound module the game loads and the display guard it
# starts; then Debian's own check, lintian, which must say nothing.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND "${CPACK}" -G DEB --config "${CONFIG}" -B "${OUT}"
                RESULT_VARIABLE built OUTPUT_VARIABLE log ERROR_VARIABLE log)
file(GLOB debs "${OUT}/varlo_*.deb")
list(LENGTH debs count)
if(NOT built EQUAL 0 OR NOT count EQUAL 1)
  message(FATAL_ERROR "cpack made no single package (${built}):\n${log}")
endif()

function(field deb name out)
  execute_process(COMMAND dpkg-deb --field "${deb}" ${name} OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

set(problems "")
field(${debs} Package package)
field(${debs} Version version)
field(${debs} Depends depends)
field(${debs} Recommends recommends)
if(NOT package STREQUAL "varlo" OR NOT version STREQUAL "${VERSION}")
  list(APPEND problems "package '${package}' version '${version}', not varlo ${VERSION}")
endif()

# The package names Depends holds, alternatives included, versions dropped.
string(REGEX REPLACE "\\([^)]*\\)" "" names "${depends}")
string(REGEX REPLACE "[ \t\n]" "" names "${names}")
string(REGEX REPLACE "[,|]" ";" names "${names}")
foreach(needed libqt6core6 libqt6gui6 libqt6widgets6 libqt6multimedia6 pulseaudio pipewire-pulse
               fonts-comic-neue fonts-liberation2 fonts-noto-color-emoji libc6 libstdc++6)
  if(NOT needed IN_LIST names)
    list(APPEND problems "Depends lacks ${needed}")
  endif()
endforeach()

if(NOT recommends MATCHES "(^|[ ,])qt6-wayland($|[ ,(])")
  list(APPEND problems "Recommends lacks qt6-wayland: '${recommends}'")
endif()

execute_process(COMMAND dpkg-deb --contents "${debs}" OUTPUT_VARIABLE contents)
set(files ./usr/games/varlo ./usr/games/varlo-odds ./usr/share/applications/varlo.desktop
          ./usr/share/metainfo/io.github.varlo.varlo.metainfo.xml ./usr/share/man/man6/varlo.6.gz
          ./usr/share/man/man6/varlo-odds.6.gz ./usr/share/doc/varlo/copyright ./usr/share/doc/varlo/changelog.gz
          ./usr/lib/games/varlo/libvarlo-sound.so ./usr/lib/games/varlo/varlo-display-guard)
foreach(size 16 32 48 64 128 256)
  list(APPEND files ./usr/share/icons/hicolor/${size}x${size}/apps/varlo.png)
endforeach()
foreach(path IN LISTS files)
  string(REPLACE "." "\\." pattern "${path}")
  if(NOT contents MATCHES " ${pattern}\n")
    list(APPEND problems "the package lacks ${path}")
  endif()
endforeach()

# The menu entry starts the game where the package puts it.
execute_process(COMMAND sh -c "dpkg-deb --fsys-tarfile \"$0\" | tar -xO ./usr/share/applications/varlo.desktop" "${debs}"
                OUTPUT_VARIABLE entry)
if(NOT entry MATCHES "\nExec=/usr/games/varlo\n")
  list(APPEND problems "the desktop entry does not start /usr/games/varlo:\n${entry}")
endif()

# The manual page of the odds program is written from its options: every one of them is there.
execute_process(COMMAND sh -c "dpkg-deb --fsys-tarfile \"$0\" | tar -xO ./usr/share/man/man6/varlo-odds.6.gz | gzip -dc" "${debs}"
                OUTPUT_VARIABLE page)
foreach(option exact simulate "\\-\\-lines" "\\-\\-gamble\\-wins" "\\-\\-threads" "\\-\\-json")
  string(FIND "${page}" "${option}" at)
  if(at EQUAL -1)
    list(APPEND problems "the odds program's manual page does not name ${option}")
  endif()
endforeach()

# Everything lintian says is a problem, down to a warning; its notes for information are not shown.
execute_process(COMMAND "${LINTIAN}" --allow-root "${debs}" RESULT_VARIABLE failed OUTPUT_VARIABLE said ERROR_VARIABLE said)
string(STRIP "${said}" said)
if(failed OR NOT said STREQUAL "")
  list(APPEND problems "lintian (${failed}):\n${said}")
endif()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "${debs}:\n  ${text}\nDepends: ${depends}")
endif()
message(STATUS "${debs}: Depends: ${depends}; Recommends: ${recommends}; lintian says nothing")
