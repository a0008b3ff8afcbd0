# A layer's include path is a folder of links to the source folders it may use, not the source
# tree, so that an include running the wrong way fails to compile: the target's own folder and
# the FILES it is given, and through its links, what its layers below let it see.
#   brindle_layer(TARGET FOLDERS folder... [FILES path...])
function(brindle_layer target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "FOLDERS;FILES")
    set(view ${CMAKE_BINARY_DIR}/layers/${target})
    file(REMOVE_RECURSE ${view})
    foreach(path ${arg_FOLDERS} ${arg_FILES})
        get_filename_component(parent ${view}/${path} DIRECTORY)
        file(MAKE_DIRECTORY ${parent})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${path} ${view}/${path} SYMBOLIC)
    endforeach()

    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
        target_include_directories(${target} INTERFACE ${view})
    else()
        target_include_directories(${target} PUBLIC ${view})
        target_compile_options(${target} PRIVATE ${BRINDLE_WARNINGS})
    endif()
endfunction()

# Our own code is held to these; JUCE's sources compile with its defaults.
set(BRINDLE_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
                     -Woverloaded-virtual -Wnon-virtual-dtor -Wzero-as-null-pointer-constant)

# Tests, benchmarks and fuzz targets may use every layer, as whole-source-tree includes.
add_library(brindle_source_tree INTERFACE)
target_include_directories(brindle_source_tree INTERFACE ${PROJECT_SOURCE_DIR})
