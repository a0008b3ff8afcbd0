# Brindle.vst3 and Brindle.lv2: JUCE's own VST3 and LV2 wrappers around the same processor and
# editor as Brindle.so. The wrappers link the layers, so the product's one compiled JUCE serves
# all three formats; only the two wrapper sources compile per format. JUCE's sources see
# JucePlugin_* only in code for the standalone, AU, AAX and ARA formats, so building them once
# without those definitions changes nothing for VST3 and LV2.

brindle_identity_constant(BRINDLE_NAME name)
brindle_identity_constant(BRINDLE_VENDOR vendor)
brindle_identity_constant(BRINDLE_WEB_ADDRESS webAddress)
brindle_identity_constant(BRINDLE_MANUFACTURER_CODE manufacturerCode)
brindle_identity_constant(BRINDLE_PLUGIN_CODE pluginCode)
brindle_identity_constant(BRINDLE_LV2_URI lv2Uri)

juce_add_plugin(BrindleFormats
    PRODUCT_NAME ${BRINDLE_NAME}
    COMPANY_NAME ${BRINDLE_VENDOR}
    COMPANY_WEBSITE ${BRINDLE_WEB_ADDRESS}
    PLUGIN_MANUFACTURER_CODE ${BRINDLE_MANUFACTURER_CODE}
    PLUGIN_CODE ${BRINDLE_PLUGIN_CODE}
    LV2URI ${BRINDLE_LV2_URI}
    FORMATS VST3 LV2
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
# Debian's JUCE checks for the URI before it reads the header JUCE writes it into, and otherwise
# falls back to the product name, which is not a URI; so it is passed by hand.
target_compile_definitions(BrindleFormats PUBLIC "JucePlugin_LV2URI=\"${BRINDLE_LV2_URI}\"")
# Public, so that the wrappers compile JUCE's headers with the same settings as its sources.
target_link_libraries(BrindleFormats PUBLIC brindle_plugin brindle_editor)

# Each format exports its entry points only, as Brindle.so does.
foreach(format VST3 LV2)
    string(TOLOWER ${format} lower)
    set(map ${PROJECT_SOURCE_DIR}/plugin/${lower}-exports.map)
    set_target_properties(BrindleFormats_${format} PROPERTIES LINK_DEPENDS ${map})
    target_link_options(BrindleFormats_${format} PRIVATE -Wl,--version-script=${map})
endforeach()
# The bundle's binary is named like the bundle, as JUCE names it on other systems.
set_target_properties(BrindleFormats_LV2 PROPERTIES PREFIX "")

# The bundles land in the build folder's VST3/ and LV2/, beside Brindle.so; the wrappers read
# this folder when they are built.
set_target_properties(BrindleFormats PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
set(BRINDLE_VST3_BUNDLE ${CMAKE_BINARY_DIR}/VST3/${BRINDLE_NAME}.vst3)
set(BRINDLE_LV2_BUNDLE ${CMAKE_BINARY_DIR}/LV2/${BRINDLE_NAME}.lv2)
