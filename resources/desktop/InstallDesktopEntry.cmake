# Installs the desktop entry with the absolute path of the installed program in its Exec line: a
# launcher looks the program up on the PATH of the desktop session, which was made at login and
# does not have a folder (such as ~/.local/bin) that did not exist then. Run by `cmake --install`
# with CMAKE_INSTALL_PREFIX, VELORINE_DESKTOP_TEMPLATE, VELORINE_DESKTOP_WORK, VELORINE_BINDIR and
# VELORINE_DATADIR set.

if(IS_ABSOLUTE "${VELORINE_BINDIR}")
  set(program "${VELORINE_BINDIR}/velorine")
else()
  set(program "${CMAKE_INSTALL_PREFIX}/${VELORINE_BINDIR}/velorine")
endif()
if(IS_ABSOLUTE "${VELORINE_DATADIR}")
  set(applications "${VELORINE_DATADIR}/applications")
else()
  set(applications "${CMAKE_INSTALL_PREFIX}/${VELORINE_DATADIR}/applications")
endif()

# The Exec line's quoting: a path with a character the desktop entry format reserves is written in
# double quotes, with ", `, $ and \ escaped by a backslash inside them; a literal % is doubled; and
# the value's own escaping then doubles every backslash.
if(program MATCHES "[\n\r]")
  message(FATAL_ERROR "A desktop entry cannot name a program whose path has a line break: ${program}")
endif()
set(exec "${program}")
if(NOT exec MATCHES "^[A-Za-z0-9/._+,=@:%-]+$")
  string(REPLACE "\\" "\\\\" exec "${exec}")
  string(REPLACE "\"" "\\\"" exec "${exec}")
  string(REPLACE "`" "\\`" exec "${exec}")
  string(REPLACE "$" "\\$" exec "${exec}")
  set(exec "\"${exec}\"")
endif()
string(REPLACE "%" "%%" exec "${exec}")
string(REPLACE "\\" "\\\\" exec "${exec}")

set(VELORINE_DESKTOP_EXEC "${exec}")
configure_file("${VELORINE_DESKTOP_TEMPLATE}" "${VELORINE_DESKTOP_WORK}/velorine.desktop" @ONLY)
# Written afresh: an entry installed within the same second would otherwise count as up to date.
file(REMOVE "$ENV{DESTDIR}${applications}/velorine.desktop")
file(INSTALL DESTINATION "${applications}" TYPE FILE FILES "${VELORINE_DESKTOP_WORK}/velorine.desktop")
