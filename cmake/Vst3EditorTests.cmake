# Brindle.vst3's editor in a host of our own on the VST3 SDK's interfaces, as Linux hosts such as
# Carla load it, driven by real X input with and without a window manager.
include(${PROJECT_SOURCE_DIR}/cmake/Vst3TestHost.cmake)

# HostTestMain ignores X errors, as Carla does.
add_executable(brindle_vst3_editor_tests HostTestMain.cpp Vst3EditorTest.cpp WindowManager.cpp)
target_compile_options(brindle_vst3_editor_tests PRIVATE ${BRINDLE_WARNINGS})
# The expected samples are computed as the plug-in computes them.
target_compile_options(brindle_vst3_editor_tests PRIVATE -ffp-contract=off)
target_compile_definitions(brindle_vst3_editor_tests PRIVATE BRINDLE_VST3_BUNDLE="${BRINDLE_VST3_BUNDLE}")
target_link_libraries(brindle_vst3_editor_tests PRIVATE vst3_test_host GTest::gtest X11::X11)
add_dependencies(brindle_vst3_editor_tests BrindleFormats_VST3)
gtest_discover_tests(brindle_vst3_editor_tests DISCOVERY_TIMEOUT 60)

# Brindle.vst3's state and audio in the same host, without a display: hostile states, and the
# allocations of each block counted in this process, which the bundle's reach, since it binds no
# allocator of its own.
add_executable(brindle_vst3_host_tests
    AllocationCounter.cpp
    HostTestMain.cpp
    Vst3ProcessingTest.cpp
    Vst3StateTest.cpp)
target_compile_options(brindle_vst3_host_tests PRIVATE ${BRINDLE_WARNINGS})
# The expected samples are computed as the plug-in computes them.
target_compile_options(brindle_vst3_host_tests PRIVATE -ffp-contract=off)
target_compile_definitions(brindle_vst3_host_tests PRIVATE BRINDLE_VST3_BUNDLE="${BRINDLE_VST3_BUNDLE}")
target_link_libraries(brindle_vst3_host_tests PRIVATE vst3_test_host GTest::gtest)
add_dependencies(brindle_vst3_host_tests BrindleFormats_VST3)
gtest_discover_tests(brindle_vst3_host_tests DISCOVERY_TIMEOUT 60)

# The same host on a display no window manager has run on, with no X error handler.
target_sources(brindle_bare_display_tests PRIVATE Vst3BareDisplayTest.cpp)
target_compile_definitions(brindle_bare_display_tests PRIVATE BRINDLE_VST3_BUNDLE="${BRINDLE_VST3_BUNDLE}")
target_link_libraries(brindle_bare_display_tests PRIVATE vst3_test_host)
add_dependencies(brindle_bare_display_tests BrindleFormats_VST3)
brindle_add_bare_display_test(Vst3 "BareDisplayVst3.*")
