# Brindle.vst3: JUCE's own VST3 wrapper around the same processor and editor as Brindle.so. The
# wrapper links the layers, so the product's one compiled JUCE serves every format; only the
# wrapper's sources compile for it. JUCE's sources see JucePlugin_* only in code for the
# standalone, AU, AAX and ARA formats, so building them once without those definitions changes
# nothing for VST3.

brindle_identity_constant(BRINDLE_NAME name)
brindle_identity_constant(BRINDLE_VENDOR vendor)
brindle_identity_constant(BRINDLE_WEB_ADDRESS webAddress)
brindle_identity_constant(BRINDLE_MANUFACTURER_CODE manufacturerCode)
brindle_identity_constant(BRINDLE_PLUGIN_CODE pluginCode)

juce_add_plugin(BrindleFormats
    PRODUCT_NAME ${BRINDLE_NAME}
    COMPANY_NAME ${BRINDLE_VENDOR}
    COMPANY_WEBSITE ${BRINDLE_WEB_ADDRESS}
    PLUGIN_MANUFACTURER_CODE ${BRINDLE_MANUFACTURER_CODE}
    PLUGIN_CODE ${BRINDLE_PLUGIN_CODE}
    FORMATS VST3
    VST3_CATEGORIES Fx Tools
    IS_SYNTH FALSE
    NEEDS_MIDI_INPUT FALSE
    NEEDS_MIDI_OUTPUT FALSE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS TRUE
    COPY_PLUGIN_AFTER_BUILD FALSE)
target_sources(BrindleFormats PRIVATE PluginFilter.cpp)
# JUCE puts a source of its own into this target too; it keeps JUCE's defaults.
set_source_files_properties(PluginFilter.cpp PROPERTIES COMPILE_OPTIONS "${BRINDLE_WARNINGS}")
# The VST3 build keeps class IDs of its own instead of standing in for the VST2 plug-in in hosts'
# projects: JUCE's wrapper would need the VST2 SDK's headers for that, which the product never uses.
target_compile_definitions(BrindleFormats PUBLIC JUCE_VST3_CAN_REPLACE_VST2=0)
# Public, so that the wrappers compile JUCE's headers with the same settings as its sources.
target_link_libraries(BrindleFormats PUBLIC brindle_plugin brindle_editor)

# Each format exports its entry points only, as Brindle.so and Brindle.dll do. On Windows the
# wrapper marks them dllexport, which leaves every other symbol unexported, and the runtimes are
# linked in as for Brindle.dll.
if(WIN32)
    target_link_options(BrindleFormats_VST3 PRIVATE ${BRINDLE_STATIC_RUNTIME})
else()
    foreach(format VST3)
        string(TOLOWER ${format} lower)
        set(map ${PROJECT_SOURCE_DIR}/plugin/${lower}-exports.map)
        set_target_properties(BrindleFormats_${format} PROPERTIES LINK_DEPENDS ${map})
        target_link_options(BrindleFormats_${format} PRIVATE -Wl,--version-script=${map})
    endforeach()
endif()

# The bundle lands in the build folder's VST3/, beside Brindle.so or Brindle.dll; the wrapper reads
# this folder when it is built.
set_target_properties(BrindleFormats PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
set(BRINDLE_VST3_BUNDLE ${CMAKE_BINARY_DIR}/VST3/${BRINDLE_NAME}.vst3)
