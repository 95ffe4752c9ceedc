# Runs one LISP script through zqhost and compares its transcript, byte for
# byte, and its exit status with what is expected.
#   cmake -DZQHOST=... -DSCRIPT=x.lsp -DINPUT=x.in -DEXPECTED=x.out
#         -DSTATUS=0 -DACTUAL=dir/x.actual -DWORKDIR=dir [-DLAUNCHER=wine]
#         [-DMODULE=other.so] [-DOPEN=drawing.dxf] [-DSAVE=folder/out.dxf] [-DERRORS_MATCH=regex]
#         [-DREOPEN=check.lsp] -P run_script.cmake
# An empty SCRIPT runs the read-eval-print loop over INPUT. INPUT may name a
# file that does not exist: the run then reads nothing. SAVE names a file in
# a folder of its own, made anew: after the run it must hold a whole drawing
# and nothing else be there. With REOPEN too, the saved drawing is opened
# again and the check script run on it: its transcript follows the first.
foreach(var ZQHOST SCRIPT EXPECTED STATUS ACTUAL WORKDIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "run_script.cmake: ${var} is not set")
  endif()
endforeach()

if(DEFINED INPUT AND EXISTS "${INPUT}")
  set(input_file "${INPUT}")
else()
  set(input_file "${ACTUAL}.empty")
  file(WRITE "${input_file}" "")
endif()

if(DEFINED MODULE)
  set(module_args --module "${MODULE}")
endif()
set(script_args ${module_args})
if(DEFINED OPEN)
  list(APPEND script_args --open "${OPEN}")
endif()
if(DEFINED SAVE)
  list(APPEND script_args --save "${SAVE}")
  get_filename_component(save_folder "${SAVE}" DIRECTORY)
  file(REMOVE_RECURSE "${save_folder}")
  file(MAKE_DIRECTORY "${save_folder}")
endif()
execute_process(
  COMMAND ${LAUNCHER} "${ZQHOST}" ${script_args} ${SCRIPT}
  WORKING_DIRECTORY "${WORKDIR}"
  INPUT_FILE "${input_file}"
  OUTPUT_FILE "${ACTUAL}"
  ERROR_VARIABLE errors
  RESULT_VARIABLE status)
if(DEFINED REOPEN AND "${status}" STREQUAL "${STATUS}")
  execute_process(
    COMMAND ${LAUNCHER} "${ZQHOST}" ${module_args} --open "${SAVE}" "${REOPEN}"
    WORKING_DIRECTORY "${WORKDIR}"
    INPUT_FILE "${input_file}"
    OUTPUT_VARIABLE reopened
    ERROR_VARIABLE reopen_errors
    RESULT_VARIABLE reopen_status)
  file(APPEND "${ACTUAL}" "${reopened}")
  string(APPEND errors "${reopen_errors}")
  if(NOT "${reopen_status}" STREQUAL "0")
    message(FATAL_ERROR "the saved drawing's check ended with status ${reopen_status}\n--- stderr\n${errors}")
  endif()
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${EXPECTED}" "${ACTUAL}" RESULT_VARIABLE differs)
if(differs)
  file(READ "${EXPECTED}" expected_text)
  file(READ "${ACTUAL}" actual_text)
  message(FATAL_ERROR "transcript differs from ${EXPECTED}\n--- expected\n${expected_text}\n--- actual (${ACTUAL})\n${actual_text}\n--- stderr\n${errors}")
endif()
if(DEFINED ERRORS_MATCH AND NOT errors MATCHES "${ERRORS_MATCH}")
  message(FATAL_ERROR "standard error does not match ${ERRORS_MATCH}\n--- stderr\n${errors}")
endif()
if(NOT "${status}" STREQUAL "${STATUS}")
  message(FATAL_ERROR "exit status ${status}, expected ${STATUS}\n--- stderr\n${errors}")
endif()
if(DEFINED SAVE)
  file(GLOB left LIST_DIRECTORIES true "${save_folder}/*")
  if(NOT left STREQUAL "${SAVE}")
    message(FATAL_ERROR "the save's folder holds ${left}, not ${SAVE} alone")
  endif()
  file(READ "${SAVE}" saved)
  if(NOT saved MATCHES "^  0\r?\nSECTION\r?\n" OR NOT saved MATCHES "\r?\n  0\r?\nEOF\r?\n$")
    message(FATAL_ERROR "${SAVE} is not a whole drawing")
  endif()
endif()
