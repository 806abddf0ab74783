# The layers are folders of the repository, included by folder name: "barcode/barcode.h", "render/Canvas.h".
# Each layer's include root in the build tree holds a link to that one folder, so a target sees exactly the layers
# it links: barcode sees only itself, render sees barcode, and neither can reach window or cli.
function(barcode_layer_includes target folder)
    set(root ${CMAKE_BINARY_DIR}/layers/${folder})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
    target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${root}>)
endfunction()
