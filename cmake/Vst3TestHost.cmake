# Our VST3 test host on the SDK's interfaces (tests/Vst3TestHost.h), for the tests and the state
# fuzzer. The SDK is the one Debian's JUCE ships: its interface headers, and the few sources that
# define the interfaces' identifiers. Its headers are outside our warnings, and so are its sources.
set(BRINDLE_VST3_SDK ${JUCE_MODULES_DIR}/juce_audio_processors/format_types/VST3_SDK)

add_library(vst3_test_host STATIC
    ${PROJECT_SOURCE_DIR}/tests/Vst3TestHost.cpp
    ${BRINDLE_VST3_SDK}/pluginterfaces/base/funknown.cpp
    ${BRINDLE_VST3_SDK}/pluginterfaces/base/coreiids.cpp
    ${BRINDLE_VST3_SDK}/public.sdk/source/vst/vstinitiids.cpp)
set_source_files_properties(${PROJECT_SOURCE_DIR}/tests/Vst3TestHost.cpp PROPERTIES COMPILE_OPTIONS "${BRINDLE_WARNINGS}")
target_include_directories(vst3_test_host SYSTEM PUBLIC ${BRINDLE_VST3_SDK})
target_link_libraries(vst3_test_host PUBLIC vst_host brindle_source_tree)
# The host window the view embeds in.
if(WIN32)
    target_link_libraries(vst3_test_host PUBLIC win32_host_window)
else()
    target_link_libraries(vst3_test_host PUBLIC x_editor_host)
endif()
