# JUCE compiles twice in all: once for the product (brindle_juce), which every layer and all three
# plug-in formats share, and once for the tests (juce_test_copy) with JUCE's VST and VST3 hosting
# and its assertions logged, which the product must not carry. The fuzz build is a build folder
# of its own with its own copy.
# Debian has no MinGW builds of the C libraries below; the Windows build makes its own first.
if(WIN32)
    include(cmake/WindowsLibraries.cmake)
endif()
# Parses the state text of chunks and preset files, which anyone may have written.
find_package(EXPAT REQUIRED)

# JUCE's modules carry their sources with them, so they are linked privately into a static
# library, where they compile once; its users still get the modules' definitions and include
# paths.
function(brindle_compile_juce_into target)
    target_link_libraries(${target} PRIVATE ${ARGN})
    # JUCE makes this target on Linux only; the Windows build brings its image libraries itself.
    if(TARGET juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
        target_link_libraries(${target} PUBLIC juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
    endif()
    target_compile_definitions(${target} INTERFACE $<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>)
    target_include_directories(${target} INTERFACE $<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>)
endfunction()

# JUCE_USE_XSHM=0: with shared-memory images JUCE holds each paint until the server's completion
# event, which it collects only on its 60 Hz tick, so an opened editor showed a frame late; a plain
# XPutImage of an editor this small costs less than that wait.
set(BRINDLE_JUCE_DEFINITIONS
    JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_MODAL_LOOPS_PERMITTED=1
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_USE_MP3AUDIOFORMAT=0
    JUCE_USE_LAME_AUDIO_FORMAT=0
    JUCE_USE_WINDOWS_MEDIA_FORMAT=0
    JUCE_USE_XSHM=0)

add_library(brindle_juce STATIC)
target_compile_definitions(brindle_juce PUBLIC ${BRINDLE_JUCE_DEFINITIONS})
# Exact double arithmetic on the audio path: no fused multiply-add.
target_compile_options(brindle_juce PUBLIC -ffp-contract=off)
# WAV files are for the Linux tools only.
brindle_compile_juce_into(brindle_juce juce::juce_audio_processors
                          $<$<NOT:$<PLATFORM_ID:Windows>>:juce::juce_audio_formats>)
if(WIN32)
    target_link_libraries(brindle_juce PUBLIC PNG::PNG JPEG::JPEG ZLIB::ZLIB)
    # JUCE's own notice that its MinGW build draws text with GDI rather than DirectWrite.
    set_source_files_properties(${JUCE_MODULES_DIR}/juce_graphics/juce_graphics.cpp PROPERTIES COMPILE_OPTIONS -Wno-cpp)
    # The runtimes are linked in, so that the DLL and the test program need nothing beside
    # Windows' own libraries.
    set(BRINDLE_STATIC_RUNTIME -static -static-libgcc -static-libstdc++)
endif()

# JUCE's own VST and VST3 hosts load Brindle.so and Brindle.vst3 in a test, independently of our
# host code, and the look-and-feel's lifecycle test watches for JUCE's assertions, which Release
# builds otherwise compile out. Its VST 2.4 headers are Debian's fst-dev (GPL-3.0), reached through
# the mapping headers in tests/vst2-sdk-mapping: fst is used only here, never in the plug-in.
if(BRINDLE_TESTS AND NOT WIN32)
    add_library(juce_test_copy STATIC)
    target_compile_definitions(juce_test_copy PUBLIC ${BRINDLE_JUCE_DEFINITIONS} JUCE_PLUGINHOST_VST=1
                                                     JUCE_PLUGINHOST_VST3=1 JUCE_LOG_ASSERTIONS=1)
    target_include_directories(juce_test_copy PUBLIC ${PROJECT_SOURCE_DIR}/tests/vst2-sdk-mapping)
    # fst documents its open questions with #warning.
    target_compile_options(juce_test_copy PUBLIC -Wno-cpp)
    brindle_compile_juce_into(juce_test_copy juce::juce_audio_processors)
endif()
