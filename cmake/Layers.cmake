# The layers are folders of the repository, included by folder name: "barcode/barcode.h", "render/Canvas.h".
# Each layer's include root in the build tree holds a link to that one folder, so a target sees exactly the layers
# it links: barcode sees only itself, render sees barcode, and neither can reach window or cli.
function(barcode_layer_includes target folder)
    set(root ${CMAKE_BINARY_DIR}/layers/${folder})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
    target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${root}>)
endfunction()

# A program of our own that the build runs to write a source. In the web build it is WebAssembly too, and runs under
# node with the host's files, loading its WebAssembly from the file and not by fetch.
function(barcode_build_tool target)
    if(EMSCRIPTEN)
        target_link_options(${target} PRIVATE -sNODERAWFS=1)
        set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR "node;--no-experimental-fetch")
    endif()
endfunction()
