# Installs the desktop entry with the program's whole path: games go to a folder of their own
# (/usr/games) that is not on every desktop's search path, and a user's own prefix
# (~/.local/games) never is. VARLO_DESKTOP_ENTRY names the entry to install.
set(folder "${CMAKE_INSTALL_PREFIX}/share/applications")
file(READ "${VARLO_DESKTOP_ENTRY}" entry)
string(REGEX REPLACE "\nExec=varlo\n" "\nExec=${CMAKE_INSTALL_PREFIX}/games/varlo\n" entry "${entry}")
file(MAKE_DIRECTORY "$ENV{DESTDIR}${folder}")
file(WRITE "$ENV{DESTDIR}${folder}/varlo.desktop" "${entry}")
message(STATUS "Installing: $ENV{DESTDIR}${folder}/varlo.desktop")
