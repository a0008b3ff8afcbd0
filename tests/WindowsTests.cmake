# The Windows tests, which wine runs. GoogleTest is built from Debian's sources, since Debian has no
# MinGW build of it.
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# Brindle.dll, Brindle.vst3 and Brindle.clap as a Windows host sees them: the Linux host tests'
# binding checks, the editor in a Win32 window, the VST3 bundle through our VST3 host and
# Brindle.clap through our CLAP host.
brindle_add_test_program(brindle_windows_host_tests
    SOURCES TestHost.cpp VstBindingTest.cpp Win32ClapTest.cpp Win32EditorTest.cpp Win32Vst3Test.cpp
    LIBRARIES vst3_test_host clap_test_host GTest::gtest_main
    PLUGINS Brindle BrindleFormats_VST3 BrindleClap
    NO_DISCOVERY)

add_test(NAME brindle_windows_host_tests
         COMMAND ${PROJECT_SOURCE_DIR}/tests/run-under-wine.sh ${CMAKE_BINARY_DIR}/wine-run
                 $<TARGET_FILE:brindle_windows_host_tests>)
set_tests_properties(brindle_windows_host_tests PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)

add_test(NAME brindle_dll_linkage
         COMMAND ${PROJECT_SOURCE_DIR}/tests/dll-linkage-test.sh ${CMAKE_OBJDUMP} $<TARGET_FILE:Brindle>
                 --aliases VSTPluginMain main)
# Brindle.vst3's binary: the factory, and the entry and exit that Windows hosts call.
add_test(NAME brindle_vst3_linkage
         COMMAND ${PROJECT_SOURCE_DIR}/tests/dll-linkage-test.sh ${CMAKE_OBJDUMP}
                 $<TARGET_FILE:BrindleFormats_VST3> GetPluginFactory InitDll ExitDll)
# Brindle.clap: the entry alone, through which CLAP hosts reach everything else.
add_test(NAME brindle_clap_linkage
         COMMAND ${PROJECT_SOURCE_DIR}/tests/dll-linkage-test.sh ${CMAKE_OBJDUMP} $<TARGET_FILE:BrindleClap>
                 clap_entry)

# The zip as users get it: CPack makes it first, so that a plain ctest tests the package of this
# build; then its entries, and its plug-ins, unpacked, under wine.
add_test(NAME brindle_dist_zip COMMAND ${CMAKE_CPACK_COMMAND} --config ${CMAKE_BINARY_DIR}/CPackConfig.cmake)
set_tests_properties(brindle_dist_zip PROPERTIES FIXTURES_SETUP brindle_zip TIMEOUT 300)
add_test(NAME brindle_zip_contents
         COMMAND ${PROJECT_SOURCE_DIR}/tests/package-zip-test.sh --contents ${BRINDLE_PACKAGE_FILE}
                 ${PROJECT_SOURCE_DIR}/presets ${CMAKE_OBJDUMP} ${BRINDLE_NATIVE_BUILD_DIR}/VST3Presets
                 ${BRINDLE_ZIP_VST3_PRESETS} ${BRINDLE_FACTORY_PRESET_LABELS})
add_test(NAME brindle_zip_dll_loads_under_wine
         COMMAND ${PROJECT_SOURCE_DIR}/tests/package-zip-test.sh --load ${BRINDLE_PACKAGE_FILE}
                 $<TARGET_FILE:brindle_windows_host_tests> ${CMAKE_BINARY_DIR}/wine-run-zip)
set_tests_properties(brindle_zip_contents brindle_zip_dll_loads_under_wine PROPERTIES FIXTURES_REQUIRED brindle_zip)
set_tests_properties(brindle_zip_dll_loads_under_wine PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)

# The installer, made from the zip: its files against the zip's, then installed, loaded, replaced by
# a newer version and uninstalled under wine.
if(BRINDLE_MAKENSIS)
    add_test(NAME brindle_dist_setup COMMAND ${BRINDLE_MAKE_SETUP})
else()
    add_test(NAME brindle_dist_setup COMMAND sh -c "echo \"makensis not found: install Debian's nsis\"; exit 77")
endif()
set_tests_properties(brindle_dist_setup PROPERTIES FIXTURES_REQUIRED brindle_zip FIXTURES_SETUP brindle_setup
                     SKIP_RETURN_CODE 77 TIMEOUT 300)
add_test(NAME brindle_setup_contents
         COMMAND ${PROJECT_SOURCE_DIR}/tests/setup-test.sh --contents ${BRINDLE_SETUP_FILE} ${BRINDLE_PACKAGE_FILE}
                 ${BRINDLE_PRESETS_FOLDER})
add_test(NAME brindle_setup_under_wine
         COMMAND ${PROJECT_SOURCE_DIR}/tests/setup-test.sh --lifecycle ${BRINDLE_SETUP_FILE} ${BRINDLE_PACKAGE_FILE}
                 ${BRINDLE_PRESETS_FOLDER} ${BRINDLE_SETUP_SCRIPT} $<TARGET_FILE:brindle_windows_host_tests>
                 ${CMAKE_BINARY_DIR}/wine-prefix-setup ${BRINDLE_NAME} ${BRINDLE_VENDOR} ${PROJECT_VERSION})
set_tests_properties(brindle_setup_contents brindle_setup_under_wine PROPERTIES FIXTURES_REQUIRED "brindle_zip;brindle_setup"
                     SKIP_RETURN_CODE 77 TIMEOUT 300)
