# -DBRINDLE_SANITIZE=ON builds everything, JUCE included, with AddressSanitizer and
# UndefinedBehaviorSanitizer; the same ctest suite then runs under them. Any report fails.
option(BRINDLE_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

if(BRINDLE_SANITIZE)
    set(BRINDLE_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_compile_options(${BRINDLE_SANITIZER_FLAGS})
    add_link_options(${BRINDLE_SANITIZER_FLAGS})

    # JUCE 7.0.5's MemoryBlock compares and copies zero bytes through a null pointer, which
    # UBSan reports; that one check is left out of JUCE's core alone.
    set_source_files_properties(${JUCE_MODULES_DIR}/juce_core/juce_core.cpp PROPERTIES
                                COMPILE_OPTIONS -fno-sanitize=nonnull-attribute)
endif()
