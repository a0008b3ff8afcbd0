# The LV2 build and the install step, tested the way users meet them.

# Brindle.lv2 as LV2 hosts see it: LV2's own tools (lilv-utils, lv2-dev) list, describe,
# validate, run and time it, a small host on lilv runs audio, state and UI through it and restores
# the projects Ardour and Carla saved, and jalv and Audacity run it.
find_package(PkgConfig REQUIRED)
pkg_check_modules(LILV REQUIRED IMPORTED_TARGET lilv-0)

# The lilv host, shared by the LV2 tests and the benchmarks.
add_library(lv2_test_host STATIC Lv2TestHost.cpp)
target_compile_options(lv2_test_host PRIVATE ${BRINDLE_WARNINGS})
target_link_libraries(lv2_test_host PUBLIC PkgConfig::LILV ${CMAKE_DL_LIBS})

add_executable(brindle_lv2_tests
    AllocationCounter.cpp
    AudacityScriptPipe.cpp
    AudacityTest.cpp
    BackgroundProcess.cpp
    HostTestMain.cpp
    JalvTest.cpp
    Lv2CommandLineToolTest.cpp
    Lv2HostTest.cpp
    Lv2HostileStateTest.cpp
    Lv2ToolTest.cpp
    SavedProjectTest.cpp
    TestHost.cpp)
target_compile_options(brindle_lv2_tests PRIVATE ${BRINDLE_WARNINGS})
target_compile_definitions(brindle_lv2_tests PRIVATE
    BRINDLE_LV2_BUNDLE="${BRINDLE_LV2_BUNDLE}"
    BRINDLE_PLUGIN_PATH="$<TARGET_FILE:Brindle>"
    BRINDLE_HOST_TOOL="$<TARGET_FILE:brindle-host>"
    BRINDLE_FACTORY_PRESETS="${PROJECT_SOURCE_DIR}/presets"
    BRINDLE_TEST_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures")
target_link_libraries(brindle_lv2_tests PRIVATE brindle_editor x_editor_host lv2_test_host GTest::gtest)
add_dependencies(brindle_lv2_tests BrindleLv2 Brindle brindle-host)
gtest_discover_tests(brindle_lv2_tests DISCOVERY_TIMEOUT 60)

# The install step for a home folder of its own, and the options of the scripts.
add_executable(brindle_install_tests InstallTest.cpp ScriptOptionsTest.cpp ScriptPackagesTest.cpp)
target_compile_options(brindle_install_tests PRIVATE ${BRINDLE_WARNINGS})
target_compile_definitions(brindle_install_tests PRIVATE
    BRINDLE_INSTALL_SCRIPT="${PROJECT_SOURCE_DIR}/tools/install-plugins.sh"
    BRINDLE_BUILD_DIR="${CMAKE_BINARY_DIR}"
    BRINDLE_FACTORY_PRESETS="${PROJECT_SOURCE_DIR}/presets"
    BRINDLE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
target_link_libraries(brindle_install_tests PRIVATE brindle_editor GTest::gtest_main)
add_dependencies(brindle_install_tests Brindle BrindleFormats_VST3 BrindleLv2)
gtest_discover_tests(brindle_install_tests DISCOVERY_TIMEOUT 60)

# The editor of each format in a host process without an X error handler, each test on a fresh
# virtual display of its own: no window manager has ever run there, so none of its atoms exist.
# The second run counts the errors that would have ended the first.
add_executable(brindle_bare_display_tests BareHostTestMain.cpp VstBareDisplayTest.cpp TestHost.cpp)
target_compile_options(brindle_bare_display_tests PRIVATE ${BRINDLE_WARNINGS})
target_compile_definitions(brindle_bare_display_tests PRIVATE BRINDLE_PLUGIN_PATH="$<TARGET_FILE:Brindle>")
target_link_libraries(brindle_bare_display_tests PRIVATE x_editor_host GTest::gtest)
add_dependencies(brindle_bare_display_tests Brindle)

function(brindle_add_bare_display_test name filter)
    set(display xvfb-run -a -s "-screen 0 640x480x24")
    add_test(NAME BareDisplay.${name}
             COMMAND ${display} $<TARGET_FILE:brindle_bare_display_tests> --gtest_filter=${filter})
    add_test(NAME BareDisplay.${name}.XErrorsCounted
             COMMAND ${display} env BRINDLE_COUNT_X_ERRORS=1 $<TARGET_FILE:brindle_bare_display_tests>
                     --gtest_filter=${filter})
endfunction()
brindle_add_bare_display_test(Vst2 "BareDisplayVst2.*")

include(${PROJECT_SOURCE_DIR}/cmake/Vst3EditorTests.cmake)
include(${PROJECT_SOURCE_DIR}/cmake/Lv2EditorTests.cmake)
