# The Windows tests, which wine runs. GoogleTest is built from Debian's sources, since Debian has no
# MinGW build of it.
enable_testing()
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# A host's top-level window, for the editors of both plug-ins.
add_library(win32_host_window STATIC Win32HostWindow.cpp)
target_compile_options(win32_host_window PRIVATE ${BRINDLE_WARNINGS})
include(${PROJECT_SOURCE_DIR}/cmake/Vst3TestHost.cmake)

# Brindle.dll and Brindle.vst3 as a Windows host sees them: the Linux host tests' binding checks,
# the editor in a Win32 window, and the VST3 bundle through our VST3 host. LoadLibrary finds the
# DLL beside the program; the bundle is reached through wine's drive Z:, the root of the Linux
# file system.
add_executable(brindle_windows_host_tests
    TestHost.cpp
    VstBindingTest.cpp
    Win32EditorTest.cpp
    Win32Vst3Test.cpp)
target_compile_options(brindle_windows_host_tests PRIVATE ${BRINDLE_WARNINGS})
target_compile_definitions(brindle_windows_host_tests PRIVATE BRINDLE_PLUGIN_PATH="$<TARGET_FILE_NAME:Brindle>"
                                                              BRINDLE_VST3_BUNDLE="Z:${BRINDLE_VST3_BUNDLE}")
target_link_libraries(brindle_windows_host_tests PRIVATE vst3_test_host GTest::gtest_main)
target_link_options(brindle_windows_host_tests PRIVATE ${BRINDLE_STATIC_RUNTIME})
add_dependencies(brindle_windows_host_tests Brindle BrindleFormats_VST3)

add_test(NAME brindle_windows_host_tests
         COMMAND ${PROJECT_SOURCE_DIR}/tests/run-under-wine.sh ${CMAKE_BINARY_DIR}/wine-prefix
                 $<TARGET_FILE:brindle_windows_host_tests>)
set_tests_properties(brindle_windows_host_tests PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)

add_test(NAME brindle_dll_linkage
         COMMAND ${PROJECT_SOURCE_DIR}/tests/dll-linkage-test.sh ${CMAKE_OBJDUMP} $<TARGET_FILE:Brindle>
                 --aliases VSTPluginMain main)
# Brindle.vst3's binary: the factory, and the entry and exit that Windows hosts call.
add_test(NAME brindle_vst3_linkage
         COMMAND ${PROJECT_SOURCE_DIR}/tests/dll-linkage-test.sh ${CMAKE_OBJDUMP}
                 $<TARGET_FILE:BrindleFormats_VST3> GetPluginFactory InitDll ExitDll)

# The zip as users get it: CPack makes it first, so that a plain ctest tests the package of this
# build; then its entries, and its DLL, unpacked, under wine.
add_test(NAME brindle_dist_zip COMMAND ${CMAKE_CPACK_COMMAND} --config ${CMAKE_BINARY_DIR}/CPackConfig.cmake)
set_tests_properties(brindle_dist_zip PROPERTIES FIXTURES_SETUP brindle_zip TIMEOUT 300)
add_test(NAME brindle_zip_contents
         COMMAND ${PROJECT_SOURCE_DIR}/tests/package-zip-test.sh --contents ${BRINDLE_PACKAGE_FILE}
                 ${PROJECT_SOURCE_DIR}/presets ${CMAKE_OBJDUMP})
add_test(NAME brindle_zip_dll_loads_under_wine
         COMMAND ${PROJECT_SOURCE_DIR}/tests/package-zip-test.sh --load ${BRINDLE_PACKAGE_FILE}
                 $<TARGET_FILE:brindle_windows_host_tests> ${CMAKE_BINARY_DIR}/wine-prefix-zip)
set_tests_properties(brindle_zip_contents brindle_zip_dll_loads_under_wine PROPERTIES FIXTURES_REQUIRED brindle_zip)
set_tests_properties(brindle_zip_dll_loads_under_wine PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
