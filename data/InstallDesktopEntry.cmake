# Writes the desktop entry for the prefix being installed to. The program's
# path is one quoted argument of Exec (spaces, quotes, "$" and "\" in a
# prefix are kept), then escaped as a string value, with "%" doubled so that
# no part of it reads as a field code.
set(_program "${CMAKE_INSTALL_PREFIX}/bin/vantrel")
if(_program MATCHES "[\n\r\t]")
  message(FATAL_ERROR "A desktop entry cannot name a program whose path holds a line break or tab: ${_program}")
endif()
string(REPLACE "\\" "\\\\" _arg "${_program}")
string(REPLACE "\"" "\\\"" _arg "${_arg}")
string(REPLACE "`" "\\`" _arg "${_arg}")
string(REPLACE "$" "\\$" _arg "${_arg}")
string(REPLACE "\\" "\\\\" VANTREL_DESKTOP_EXEC "\"${_arg}\"")
string(REPLACE "%" "%%" VANTREL_DESKTOP_EXEC "${VANTREL_DESKTOP_EXEC}")
configure_file("${VANTREL_DESKTOP_IN}" "${VANTREL_DESKTOP_OUT}" @ONLY)
file(INSTALL "${VANTREL_DESKTOP_OUT}" DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications")
