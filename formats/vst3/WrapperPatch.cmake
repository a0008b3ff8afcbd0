# JUCE 7.0.5's VST3 wrapper allocates on the audio thread, trusts the sizes in a project's state
# and, on Linux, draws every view at 1 unless the host names a factor.
# juce-vst3-wrapper.patch mends all three in a build-folder copy of exactly the JUCE
# sources the VST3 target compiles. The target compiles that copy, which comes first on its
# include path, so that the wrapper's own includes find the patched header.
find_program(BRINDLE_PATCH_PROGRAM patch)
if(NOT BRINDLE_PATCH_PROGRAM)
    message(FATAL_ERROR "The VST3 build patches JUCE's wrapper with 'patch': apt-get install patch")
endif()

set(BRINDLE_JUCE_VST3_PATCH ${CMAKE_CURRENT_SOURCE_DIR}/juce-vst3-wrapper.patch)
set(BRINDLE_JUCE_VST3_COPY ${CMAKE_BINARY_DIR}/juce-vst3)
# The entry source and the two files the patch mends; the wrapper's own includes by relative path
# reach JUCE's unpatched headers through a link, as the same files that JUCE's module header
# includes.
set(BRINDLE_JUCE_VST3_FILES
    juce_audio_plugin_client/juce_audio_plugin_client_VST3.cpp
    juce_audio_plugin_client/VST3/juce_VST3_Wrapper.cpp
    juce_audio_processors/format_types/juce_VST3Common.h)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${BRINDLE_JUCE_VST3_PATCH})

# Patched in a staging folder, then copied only where it differs, so that a new configure run
# does not compile the wrapper again.
set(staging ${CMAKE_BINARY_DIR}/juce-vst3-staging)
file(REMOVE_RECURSE ${staging})
foreach(file ${BRINDLE_JUCE_VST3_FILES})
    get_filename_component(folder ${staging}/${file} DIRECTORY)
    file(COPY ${JUCE_MODULES_DIR}/${file} DESTINATION ${folder})
endforeach()
execute_process(COMMAND ${BRINDLE_PATCH_PROGRAM} --batch --forward --fuzz=0 -p1 -d ${staging} -i ${BRINDLE_JUCE_VST3_PATCH}
                RESULT_VARIABLE patched OUTPUT_VARIABLE patch_output ERROR_VARIABLE patch_output)
if(NOT patched EQUAL 0)
    message(FATAL_ERROR "${BRINDLE_JUCE_VST3_PATCH} no longer applies to the JUCE in ${JUCE_MODULES_DIR}; "
                        "the VST3 wrapper would allocate while processing and trust hostile states. "
                        "Mend the patch for this JUCE.\n${patch_output}")
endif()
foreach(file ${BRINDLE_JUCE_VST3_FILES})
    get_filename_component(folder ${BRINDLE_JUCE_VST3_COPY}/${file} DIRECTORY)
    file(MAKE_DIRECTORY ${folder})
    file(COPY_FILE ${staging}/${file} ${BRINDLE_JUCE_VST3_COPY}/${file} ONLY_IF_DIFFERENT)
endforeach()

file(CREATE_LINK ${JUCE_MODULES_DIR}/juce_audio_plugin_client/utility
     ${BRINDLE_JUCE_VST3_COPY}/juce_audio_plugin_client/utility SYMBOLIC)

get_target_property(wrapper_sources juce_audio_plugin_client_VST3 INTERFACE_SOURCES)
list(TRANSFORM wrapper_sources REPLACE "^${JUCE_MODULES_DIR}/(juce_audio_plugin_client/juce_audio_plugin_client_VST3.cpp)$"
                                       "${BRINDLE_JUCE_VST3_COPY}/\\1")
if(NOT wrapper_sources MATCHES "${BRINDLE_JUCE_VST3_COPY}")
    message(FATAL_ERROR "JUCE's VST3 target no longer names juce_audio_plugin_client_VST3.cpp; the patched copy would not be built")
endif()
set_target_properties(juce_audio_plugin_client_VST3 PROPERTIES INTERFACE_SOURCES "${wrapper_sources}")
target_include_directories(BrindleFormats_VST3 BEFORE PRIVATE ${BRINDLE_JUCE_VST3_COPY})
