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

function(brindle_add_fuzzer name source)
    add_executable(${name} ${source})
    target_compile_options(${name} PRIVATE ${BRINDLE_WARNINGS})
    target_link_libraries(${name} PRIVATE brindle_lv2 brindle_editor_factory)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()
