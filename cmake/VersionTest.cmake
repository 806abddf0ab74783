# barcode_version_test(program): a test that `program --version` prints "program <version>" on one line and exits
# with status 0, with no display in its environment, so that packaging tools and users can ask any machine.
set(BARCODE_VERSION_CHECK ${CMAKE_CURRENT_LIST_DIR}/CheckVersionOutput.cmake)

function(barcode_version_test program)
    add_test(NAME Version.${program}
        COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${program}> "-DEXPECTED=${program} ${PROJECT_VERSION}"
            -P ${BARCODE_VERSION_CHECK})
endfunction()
