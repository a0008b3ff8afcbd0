# The Debian package as users meet it. CPack makes it first, so that a plain ctest in a built tree
# tests the package of that build; then its listing, its files and control fields, lintian's
# verdict, and an installation into a throwaway root that a host loads the plug-in from and a
# purge empties again.
add_test(NAME brindle_dist_deb COMMAND ${CMAKE_CPACK_COMMAND} --config ${CMAKE_BINARY_DIR}/CPackConfig.cmake)
set_tests_properties(brindle_dist_deb PROPERTIES FIXTURES_SETUP brindle_deb TIMEOUT 300)

add_executable(brindle_package_tests PackageTest.cpp)
target_compile_options(brindle_package_tests PRIVATE ${BRINDLE_WARNINGS})
target_compile_definitions(brindle_package_tests PRIVATE
    BRINDLE_PACKAGE_FILE="${BRINDLE_PACKAGE_FILE}"
    BRINDLE_PACKAGE_SOURCES="${BRINDLE_PACKAGE_FILES}"
    BRINDLE_VERSION="${PROJECT_VERSION}"
    BRINDLE_PLUGIN_LIBRARY="$<TARGET_FILE:Brindle>"
    BRINDLE_VST3_BUNDLE="${BRINDLE_VST3_BUNDLE}"
    BRINDLE_LV2_BUNDLE="${BRINDLE_LV2_BUNDLE}"
    BRINDLE_FACTORY_PRESETS="${PROJECT_SOURCE_DIR}/presets"
    BRINDLE_HOST_TOOL="$<TARGET_FILE:brindle-host>")
target_link_libraries(brindle_package_tests PRIVATE brindle_editor GTest::gtest_main)
add_dependencies(brindle_package_tests brindle-host)
gtest_discover_tests(brindle_package_tests DISCOVERY_TIMEOUT 60
                     PROPERTIES FIXTURES_REQUIRED brindle_deb TIMEOUT 300)
