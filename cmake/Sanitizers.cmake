# One switch for sanitizer builds: -DBRINDLE_SANITIZE=address,undefined or -DBRINDLE_SANITIZE=thread
# compiles and links every target, JUCE included, with -fsanitize=<list>; the same ctest suite then
# runs under them, and any report fails. Each wants a build folder of its own.
set(BRINDLE_SANITIZE "" CACHE STRING "Comma-separated sanitizers for -fsanitize= (address,undefined or thread)")

if(BRINDLE_SANITIZE)
    set(BRINDLE_SANITIZER_FLAGS -fsanitize=${BRINDLE_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer -g)
    add_compile_options(${BRINDLE_SANITIZER_FLAGS})
    add_link_options(${BRINDLE_SANITIZER_FLAGS})

    # JUCE 7.0.5's MemoryBlock compares and copies zero bytes through a null pointer, which
    # UBSan reports; that one check is left out of JUCE's core alone.
    if(BRINDLE_SANITIZE MATCHES "undefined")
        set_source_files_properties(${JUCE_MODULES_DIR}/juce_core/juce_core.cpp PROPERTIES
                                    COMPILE_OPTIONS -fno-sanitize=nonnull-attribute)
    endif()
endif()
