# Writes zorvanectl(1) from the program's own help texts, so the page says what the program does.
# cmake -DZORVANECTL=<program> -DTEMPLATE=<zorvanectl.1.in> -DVERSION=<version> -DOUTPUT=<zorvanectl.1> -P ManPage.cmake

function(help_of out)
  execute_process(COMMAND ${ZORVANECTL} ${ARGN} --help OUTPUT_VARIABLE _text RESULT_VARIABLE _result)
  if(NOT _result EQUAL 0)
    message(FATAL_ERROR "zorvanectl ${ARGN} --help failed: ${_result}")
  endif()
  # Verbatim in roff: backslashes doubled, no line may start with a control character.
  string(REPLACE "\\" "\\e" _text "${_text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" _text "${_text}")
  string(REGEX REPLACE "\n$" "" _text "${_text}")
  set(${out} "${_text}" PARENT_SCOPE)
endfunction()

help_of(OVERVIEW)
# The command names, from the overview's "Commands:" list.
string(REGEX MATCH "Commands:\n(  [a-z-]+ +[^\n]*\n)+" _list "${OVERVIEW}\n")
string(REGEX MATCHALL "\n  [a-z-]+" _names "${_list}")
set(COMMANDS "")
foreach(_name IN LISTS _names)
  string(STRIP "${_name}" _name)
  help_of(_help ${_name})
  # The exit statuses every command's help repeats stand once, in the overview.
  string(REGEX REPLACE "\n\nExit status:\n.*$" "" _help "${_help}")
  string(APPEND COMMANDS ".SS ${_name}\n.nf\n${_help}\n.fi\n")
endforeach()
if(COMMANDS STREQUAL "")
  message(FATAL_ERROR "no command found in zorvanectl --help")
endif()
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
