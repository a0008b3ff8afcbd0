# Each probe is a source of one include, compiled with one layer's include path on request of its
# test: an include the layer may make builds, one that runs the wrong way stops at the missing
# header. They are outside the tests' folder, whose targets see the whole source tree.
function(brindle_layer_probe layer header outcome)
    string(MAKE_C_IDENTIFIER "${layer}_${header}" name)
    set(source ${CMAKE_BINARY_DIR}/layer-probes/${name}.cpp)
    file(WRITE ${source} "#include \"${header}\"\n")
    add_library(probe_${name} OBJECT EXCLUDE_FROM_ALL ${source})
    target_include_directories(probe_${name} PRIVATE $<TARGET_PROPERTY:${layer},INCLUDE_DIRECTORIES>)
    target_compile_definitions(probe_${name} PRIVATE $<TARGET_PROPERTY:${layer},COMPILE_DEFINITIONS>)
    add_test(NAME Layers.${layer}.${outcome}.${header}
             COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target probe_${name})
    if(outcome STREQUAL "cannot_include")
        set_tests_properties(Layers.${layer}.${outcome}.${header} PROPERTIES
                             PASS_REGULAR_EXPRESSION "${header}: No such file or directory")
    endif()
endfunction()

brindle_layer_probe(brindle_state state/NumberText.h can_include)
brindle_layer_probe(brindle_state toolkit/FileManager.h cannot_include)
brindle_layer_probe(brindle_state plugin/BrindleIdentity.h cannot_include)
brindle_layer_probe(kestrel_toolkit state/SafeXmlParser.h can_include)
brindle_layer_probe(kestrel_toolkit plugin/BrindleIdentity.h cannot_include)
brindle_layer_probe(kestrel_toolkit editor/BrindleEditor.h cannot_include)
brindle_layer_probe(brindle_plugin state/StateBlob.h can_include)
brindle_layer_probe(brindle_plugin editor/BrindleAudioProcessorEditor.h cannot_include)
brindle_layer_probe(brindle_plugin toolkit/StateFileManager.h cannot_include)
brindle_layer_probe(brindle_editor toolkit/KestrelEditorBase.h can_include)
brindle_layer_probe(brindle_editor plugin/BrindleAudioProcessor.h can_include)
brindle_layer_probe(vst_host plugin/VstInterface.h can_include)
brindle_layer_probe(vst_host plugin/BrindleAudioProcessor.h cannot_include)
brindle_layer_probe(brindle-host state/StateBlob.h can_include)
brindle_layer_probe(brindle-host editor/BrindleEditor.h cannot_include)
