# brindle_module_linkage(TARGET EXPORTS symbol...): a plug-in binary shows its host the entry
# points and nothing else, and needs nothing beyond the system's own libraries.
function(brindle_module_linkage target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "EXPORTS")
    set_target_properties(${target} PROPERTIES PREFIX "" CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    if(WIN32)
        # The entries are marked dllexport, which leaves every other symbol unexported; the
        # runtimes are linked in, so that the DLL imports only Windows' own libraries.
        target_link_options(${target} PRIVATE ${BRINDLE_STATIC_RUNTIME})
    else()
        # Visibility alone still leaks libstdc++'s template symbols; the script leaves the entries.
        list(JOIN arg_EXPORTS "; " exports)
        set(map ${CMAKE_CURRENT_BINARY_DIR}/${target}-exports.map)
        file(CONFIGURE OUTPUT ${map} CONTENT "{\n    global: ${exports};\n    local: *;\n};\n")
        set_target_properties(${target} PROPERTIES LINK_DEPENDS ${map})
        target_link_options(${target} PRIVATE -Wl,--version-script=${map})
    endif()
endfunction()

# brindle_add_plugin_module(TARGET OUTPUT_NAME name [OUTPUT_DIRECTORY folder] SOURCES source...
#                           LINK library... EXPORTS symbol...): one format's plug-in binary. The
# entry has to be among the module's own sources, since nothing would pull it out of a static
# library; the editor factory comes with it.
function(brindle_add_plugin_module target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "OUTPUT_NAME;OUTPUT_DIRECTORY" "SOURCES;LINK;EXPORTS")
    add_library(${target} MODULE ${arg_SOURCES})
    target_compile_options(${target} PRIVATE ${BRINDLE_WARNINGS})
    target_link_libraries(${target} PRIVATE ${arg_LINK} brindle_editor_factory)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME ${arg_OUTPUT_NAME})
    if(arg_OUTPUT_DIRECTORY)
        set_target_properties(${target} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${arg_OUTPUT_DIRECTORY})
    endif()
    brindle_module_linkage(${target} EXPORTS ${arg_EXPORTS})
    if(NOT WIN32)
        target_link_options(${target} PRIVATE -Wl,--no-undefined)
    endif()
endfunction()
