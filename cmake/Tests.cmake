# The native test suites, run through CTest.

find_package(GTest REQUIRED)

enable_testing()
include(GoogleTest)

add_executable(brindle_tests
    tests/TestMain.cpp
    tests/EditorWindowTest.cpp
    tests/FactoryPresetTest.cpp
    tests/FileManagerTest.cpp
    tests/GradientTest.cpp
    tests/JuceFileDialogsTest.cpp
    tests/KestrelEditorBaseTest.cpp
    tests/LookPreviewTest.cpp
    tests/MetallicLookAndFeelTest.cpp
    tests/NumberTextTest.cpp
    tests/PresetBarTest.cpp
    tests/ProcessorTest.cpp
    tests/SafeXmlParserTest.cpp
    tests/SliderWithoutBoxesTest.cpp
    tests/StateFileManagerTest.cpp
    tests/StateTest.cpp
    tests/SymbolButtonTest.cpp
    tests/ValueEntryTest.cpp
    tests/VstBindingInProcessTest.cpp
    tests/VstBindingResumeTest.cpp)
target_compile_options(brindle_tests PRIVATE ${BRINDLE_WARNINGS})
target_compile_definitions(brindle_tests PRIVATE BRINDLE_FACTORY_PRESETS="${CMAKE_CURRENT_SOURCE_DIR}/presets")
target_link_libraries(brindle_tests PRIVATE brindle_core GTest::gtest X11::X11)
gtest_discover_tests(brindle_tests DISCOVERY_TIMEOUT 60)

# Brindle.so as a host sees it: loaded with dlopen into a process without JUCE.
add_executable(brindle_host_tests
    tests/AllocationCounter.cpp
    tests/AllocationCounterTest.cpp
    tests/ClipboardOwner.cpp
    tests/ExportsTest.cpp
    tests/HostTestMain.cpp
    tests/HostileChunkTest.cpp
    tests/TestHost.cpp
    tests/VstBindingTest.cpp
    tests/VstBindingThreadTest.cpp
    tests/VstEditorTest.cpp
    tests/VstEditorTypingTest.cpp
    tests/WindowManager.cpp
    tests/XHostWindowTest.cpp)
target_compile_options(brindle_host_tests PRIVATE ${BRINDLE_WARNINGS})
target_compile_definitions(brindle_host_tests PRIVATE BRINDLE_PLUGIN_PATH="$<TARGET_FILE:Brindle>"
                                                      BRINDLE_FACTORY_PRESETS="${CMAKE_CURRENT_SOURCE_DIR}/presets")
# The expected samples are computed as the plug-in computes them.
target_compile_options(brindle_host_tests PRIVATE -ffp-contract=off)
target_link_libraries(brindle_host_tests PRIVATE x_editor_host GTest::gtest)
add_dependencies(brindle_host_tests Brindle)
gtest_discover_tests(brindle_host_tests DISCOVERY_TIMEOUT 60)

# The binding starts and stops JUCE itself, so nothing else may run JUCE in this process.
add_executable(brindle_editor_lifecycle_tests tests/HostTestMain.cpp tests/EditorLifecycleTest.cpp)
target_compile_options(brindle_editor_lifecycle_tests PRIVATE ${BRINDLE_WARNINGS})
target_link_libraries(brindle_editor_lifecycle_tests PRIVATE brindle_core GTest::gtest X11::X11)
gtest_discover_tests(brindle_editor_lifecycle_tests DISCOVERY_TIMEOUT 60)

# Shutting JUCE's GUI services down mid-run would pull them from under every other test, and
# JUCE's assertions are compiled out of Release builds; so the look-and-feel's lifecycle runs
# in its own executable, on its own JUCE build that logs assertions for the test to see.
add_executable(brindle_lifecycle_tests
    tests/LifecycleTestMain.cpp
    tests/AutoDeletedLookAndFeelTest.cpp
    toolkit/AutoDeletedLookAndFeel.cpp
    toolkit/MetallicLookAndFeel.cpp)
target_compile_definitions(brindle_lifecycle_tests PRIVATE ${BRINDLE_JUCE_DEFINITIONS} JUCE_LOG_ASSERTIONS=1)
target_include_directories(brindle_lifecycle_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
set_source_files_properties(tests/LifecycleTestMain.cpp tests/AutoDeletedLookAndFeelTest.cpp PROPERTIES COMPILE_OPTIONS "${BRINDLE_WARNINGS}")
target_link_libraries(brindle_lifecycle_tests PRIVATE
    juce::juce_gui_basics juce::pkgconfig_JUCE_IMG_LINUX_DEPS GTest::gtest X11::X11)
gtest_discover_tests(brindle_lifecycle_tests DISCOVERY_TIMEOUT 60)

# ---------------------------------------------------------------------------
# Command-line host tests: they run the built tool on generated files.
# ---------------------------------------------------------------------------
add_library(no_entry_library MODULE tests/NoEntryLibrary.cpp)
set_target_properties(no_entry_library PROPERTIES PREFIX "")

add_executable(brindle_host_tool_tests tests/HostToolTest.cpp)
target_compile_options(brindle_host_tool_tests PRIVATE ${BRINDLE_WARNINGS})
target_compile_definitions(brindle_host_tool_tests PRIVATE
    BRINDLE_HOST_TOOL="$<TARGET_FILE:brindle-host>"
    BRINDLE_PLUGIN_LIBRARY="$<TARGET_FILE:Brindle>"
    BRINDLE_NO_ENTRY_LIBRARY="$<TARGET_FILE:no_entry_library>"
    BRINDLE_DEMO_PRESET="${CMAKE_CURRENT_SOURCE_DIR}/presets/swap.xml")
target_link_libraries(brindle_host_tool_tests PRIVATE brindle_core GTest::gtest_main)
add_dependencies(brindle_host_tool_tests brindle-host Brindle no_entry_library)
gtest_discover_tests(brindle_host_tool_tests DISCOVERY_TIMEOUT 60)

# ---------------------------------------------------------------------------
# JUCE's own VST and VST3 hosts load Brindle.so and Brindle.vst3 in a test,
# independently of our host code. That takes a second compiled JUCE with VST
# and VST3 hosting, kept apart from brindle_core and configured like it. Its
# VST 2.4 headers are Debian's fst-dev (GPL-3.0), reached through the mapping
# headers in tests/vst2-sdk-mapping: fst is used only in this test build,
# never in the plug-in.
# ---------------------------------------------------------------------------
add_library(juce_vst_hosting STATIC)
target_compile_definitions(juce_vst_hosting PUBLIC ${BRINDLE_JUCE_DEFINITIONS} JUCE_PLUGINHOST_VST=1 JUCE_PLUGINHOST_VST3=1)
target_include_directories(juce_vst_hosting PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/tests/vst2-sdk-mapping)
# fst documents its open questions with #warning.
target_compile_options(juce_vst_hosting PUBLIC -Wno-cpp)
brindle_compile_juce_into(juce_vst_hosting juce::juce_audio_processors)

add_executable(brindle_juce_host_tests
    tests/TestMain.cpp
    tests/JuceHostTest.cpp
    tests/VstInterfaceAbiTest.cpp)
target_compile_options(brindle_juce_host_tests PRIVATE ${BRINDLE_WARNINGS})
target_include_directories(brindle_juce_host_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_compile_definitions(brindle_juce_host_tests PRIVATE BRINDLE_PLUGIN_LIBRARY="$<TARGET_FILE:Brindle>"
                                                           BRINDLE_VST3_BUNDLE="${BRINDLE_VST3_BUNDLE}")
target_link_libraries(brindle_juce_host_tests PRIVATE juce_vst_hosting GTest::gtest X11::X11)
add_dependencies(brindle_juce_host_tests Brindle BrindleFormats_VST3)
gtest_discover_tests(brindle_juce_host_tests DISCOVERY_TIMEOUT 60)

include(cmake/PluginFormatTests.cmake)
include(cmake/PackageTests.cmake)
