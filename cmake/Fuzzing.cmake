# -DBRINDLE_FUZZ=ON (with clang) adds libFuzzer targets for the readers of untrusted input: the
# state chunk, the preset file, the number text, the LV2 state property and Brindle.vst3's state.
# Everything compiles with coverage for libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer, Brindle.vst3 included.
option(BRINDLE_FUZZ "Build the libFuzzer targets (needs clang)" OFF)

if(BRINDLE_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "BRINDLE_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
    endif()

    set(BRINDLE_FUZZ_FLAGS -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all)
    add_compile_options(${BRINDLE_FUZZ_FLAGS})
    add_link_options(-fsanitize=address,undefined)
endif()

# brindle_add_plugin_fuzzer(NAME SOURCE PLUGIN DEFINITION HOST): a fuzzer that hands its bytes to
# this build's plug-in through one of our hosts. The plug-in is built with the fuzz flags and
# leaves their runtime to the fuzzer, which the --no-undefined plug-ins are linked with refuses.
function(brindle_add_plugin_fuzzer name source plugin definition host)
    add_executable(${name} ${source})
    target_compile_options(${name} PRIVATE ${BRINDLE_WARNINGS})
    target_compile_definitions(${name} PRIVATE ${definition})
    target_link_libraries(${name} PRIVATE ${host})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    add_dependencies(${name} ${plugin})
    target_link_options(${plugin} PRIVATE -Wl,-z,undefs)
endfunction()

function(brindle_add_fuzzer name source)
    add_executable(${name} ${source})
    target_compile_options(${name} PRIVATE ${BRINDLE_WARNINGS})
    target_link_libraries(${name} PRIVATE brindle_lv2 brindle_editor_factory)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()
