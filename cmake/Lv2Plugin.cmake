# Brindle.lv2: our own LV2 binding of the processor and its editor, with the Turtle written from
# the identity at configure time. The bundle holds the binary, which has the plug-in and its UI,
# and manifest.ttl, dsp.ttl and ui.ttl.

brindle_identity_constant(BRINDLE_LV2_URI lv2Uri)
brindle_identity_constant(BRINDLE_LV2_UI_URI lv2UiUri)
brindle_identity_constant(BRINDLE_NAME name)
brindle_identity_constant(BRINDLE_VENDOR vendor)
brindle_identity_constant(BRINDLE_WEB_ADDRESS webAddress)
# LV2 keeps the major version in the URI; hosts compare the minor and micro numbers.
set(BRINDLE_VERSION_MINOR ${PROJECT_VERSION_MINOR})
set(BRINDLE_VERSION_MICRO ${PROJECT_VERSION_PATCH})
set(BRINDLE_LV2_BINARY ${BRINDLE_NAME}.so)
set(BRINDLE_LV2_BUNDLE ${CMAKE_BINARY_DIR}/LV2/${BRINDLE_NAME}.lv2)

foreach(turtle manifest dsp ui)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/lv2/${turtle}.ttl.in ${BRINDLE_LV2_BUNDLE}/${turtle}.ttl @ONLY)
endforeach()

set(map ${PROJECT_SOURCE_DIR}/plugin/lv2-exports.map)
add_library(BrindleLv2 MODULE ${PROJECT_SOURCE_DIR}/plugin/Lv2Entry.cpp)
target_compile_options(BrindleLv2 PRIVATE ${BRINDLE_WARNINGS})
target_link_libraries(BrindleLv2 PRIVATE brindle_plugin brindle_editor)
set_target_properties(BrindleLv2 PROPERTIES
    OUTPUT_NAME ${BRINDLE_NAME} PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${BRINDLE_LV2_BUNDLE}
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON LINK_DEPENDS ${map})
# The two descriptors only, as Brindle.so exports its two entries.
target_link_options(BrindleLv2 PRIVATE -Wl,--version-script=${map} -Wl,--no-undefined)
