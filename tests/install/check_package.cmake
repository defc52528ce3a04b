# Builds the Debian package with cpack and reads it back with dpkg-deb: its name and version,
# the packages its Depends pull (the Qt libraries it links, Qt Multimedia and a sound server,
# the fonts) and the files a desktop finds (program, desktop entry, metainfo, icons).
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

execute_process(COMMAND dpkg-deb --contents "${debs}" OUTPUT_VARIABLE contents)
set(files ./usr/bin/varlo ./usr/share/applications/varlo.desktop ./usr/share/metainfo/io.github.varlo.varlo.metainfo.xml)
foreach(size 16 32 48 64 128 256)
  list(APPEND files ./usr/share/icons/hicolor/${size}x${size}/apps/varlo.png)
endforeach()
foreach(path IN LISTS files)
  string(REPLACE "." "\\." pattern "${path}")
  if(NOT contents MATCHES " ${pattern}\n")
    list(APPEND problems "the package lacks ${path}")
  endif()
endforeach()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "${debs}:\n  ${text}\nDepends: ${depends}")
endif()
message(STATUS "${debs}: Depends: ${depends}")
