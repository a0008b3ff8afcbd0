# brindle_add_test_program(NAME SOURCES source... [LIBRARIES library...] [PLUGINS target...]
#                          [DEFINITIONS definition...] [NO_DISCOVERY] [PROPERTIES property value...])
# A GoogleTest program, held to our warnings, that may include every layer. PLUGINS names the
# built plug-ins and tools it runs: each is built first, and its path reaches the sources under
# one name (BRINDLE_PLUGIN_PATH, BRINDLE_VST3_BUNDLE, BRINDLE_LV2_BUNDLE and BRINDLE_LV2_BINARY,
# BRINDLE_CLAP_PLUGIN, BRINDLE_HOST_TOOL, BRINDLE_VST3_PRESETS). Its tests are registered with CTest, with PROPERTIES,
# unless NO_DISCOVERY.
function(brindle_add_test_program name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "NO_DISCOVERY" "" "SOURCES;LIBRARIES;PLUGINS;DEFINITIONS;PROPERTIES")
    add_executable(${name} ${arg_SOURCES})
    # The expected samples are computed as the plug-in computes them.
    target_compile_options(${name} PRIVATE ${BRINDLE_WARNINGS} -ffp-contract=off)
    target_link_libraries(${name} PRIVATE brindle_source_tree ${arg_LIBRARIES} GTest::gtest)
    if(WIN32)
        target_link_options(${name} PRIVATE ${BRINDLE_STATIC_RUNTIME})
    endif()

    set(definitions BRINDLE_FACTORY_PRESETS="${PROJECT_SOURCE_DIR}/presets"
                    BRINDLE_TEST_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures")
    foreach(plugin ${arg_PLUGINS})
        add_dependencies(${name} ${plugin})
        if(plugin STREQUAL "Brindle" AND WIN32)
            # LoadLibrary finds the DLL beside the program.
            list(APPEND definitions BRINDLE_PLUGIN_PATH="$<TARGET_FILE_NAME:Brindle>")
        elseif(plugin STREQUAL "Brindle")
            list(APPEND definitions BRINDLE_PLUGIN_PATH="$<TARGET_FILE:Brindle>")
        elseif(plugin STREQUAL "BrindleFormats_VST3" AND WIN32)
            # Wine's drive Z: is the root of the Linux file system.
            list(APPEND definitions BRINDLE_VST3_BUNDLE="Z:${BRINDLE_VST3_BUNDLE}")
        elseif(plugin STREQUAL "BrindleFormats_VST3")
            list(APPEND definitions BRINDLE_VST3_BUNDLE="${BRINDLE_VST3_BUNDLE}")
        elseif(plugin STREQUAL "BrindleLv2")
            list(APPEND definitions BRINDLE_LV2_BUNDLE="${BRINDLE_LV2_BUNDLE}"
                                    BRINDLE_LV2_BINARY="$<TARGET_FILE:BrindleLv2>")
        elseif(plugin STREQUAL "BrindleClap" AND WIN32)
            # Beside the program, as the DLL is.
            list(APPEND definitions BRINDLE_CLAP_PLUGIN="$<TARGET_FILE_NAME:BrindleClap>")
        elseif(plugin STREQUAL "BrindleClap")
            list(APPEND definitions BRINDLE_CLAP_PLUGIN="$<TARGET_FILE:BrindleClap>")
        elseif(plugin STREQUAL "brindle_vst3_presets")
            list(APPEND definitions BRINDLE_VST3_PRESETS="${BRINDLE_VST3_PRESETS}")
        elseif(plugin STREQUAL "brindle-host")
            list(APPEND definitions BRINDLE_HOST_TOOL="$<TARGET_FILE:brindle-host>")
        else()
            message(FATAL_ERROR "brindle_add_test_program: no path is known for ${plugin}")
        endif()
    endforeach()
    target_compile_definitions(${name} PRIVATE ${definitions} ${arg_DEFINITIONS})

    if(NOT arg_NO_DISCOVERY)
        if(arg_PROPERTIES)
            gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${arg_PROPERTIES})
        else()
            gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
        endif()
    endif()
endfunction()
