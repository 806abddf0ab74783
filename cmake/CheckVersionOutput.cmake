# Script mode: cmake -DPROGRAM=path -DEXPECTED=text -P CheckVersionOutput.cmake
# Runs PROGRAM --version without DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM and fails unless it exits with 0 and
# prints EXPECTED and a line break, nothing else.
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
        ${PROGRAM} --version
    RESULT_VARIABLE status
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors)
if(NOT status EQUAL 0 OR NOT output STREQUAL "${EXPECTED}\n")
    message(FATAL_ERROR "${PROGRAM} --version: status ${status}, printed '${output}', expected '${EXPECTED}' "
        "and status 0; standard error: ${errors}")
endif()
