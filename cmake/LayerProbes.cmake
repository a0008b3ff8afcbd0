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
brindle_layer_probe(brindle_state core/BrindleIdentity.h cannot_include)
brindle_layer_probe(kestrel_toolkit state/SafeXmlParser.h can_include)
brindle_layer_probe(kestrel_toolkit core/BrindleIdentity.h cannot_include)
brindle_layer_probe(kestrel_toolkit editor/BrindleEditor.h cannot_include)
# The core sees the state, and no binding, embedding or editor.
brindle_layer_probe(brindle_core state/StateBlob.h can_include)
brindle_layer_probe(brindle_core editor/BrindleAudioProcessorEditor.h cannot_include)
brindle_layer_probe(brindle_core toolkit/StateFileManager.h cannot_include)
brindle_layer_probe(brindle_core formats/vst2/VstBinding.h cannot_include)
brindle_layer_probe(brindle_core embedding/EditorHolder.h cannot_include)
# The embedding knows no binding and no processor.
brindle_layer_probe(brindle_embedding formats/lv2/Lv2Ui.h cannot_include)
brindle_layer_probe(brindle_embedding core/BrindleAudioProcessor.h cannot_include)
brindle_layer_probe(brindle_editor toolkit/KestrelEditorBase.h can_include)
brindle_layer_probe(brindle_editor core/BrindleAudioProcessor.h can_include)
brindle_layer_probe(brindle_editor embedding/EditorHolder.h cannot_include)
brindle_layer_probe(brindle_editor_factory embedding/WindowManagerAtoms.h can_include)
# A binding sees the core and the embedding, never another binding or the editor.
brindle_layer_probe(brindle_vst2 core/BrindleAudioProcessor.h can_include)
brindle_layer_probe(brindle_vst2 embedding/EditorHolder.h can_include)
brindle_layer_probe(brindle_vst2 formats/lv2/Lv2Binding.h cannot_include)
brindle_layer_probe(brindle_vst2 editor/BrindleEditor.h cannot_include)
brindle_layer_probe(brindle_lv2 embedding/HostDrivenEventLoop.h can_include)
brindle_layer_probe(brindle_vst2 formats/clap/ClapBinding.h cannot_include)
brindle_layer_probe(brindle_lv2 formats/vst2/VstInterface.h cannot_include)
brindle_layer_probe(brindle_lv2 formats/clap/ClapBinding.h cannot_include)
brindle_layer_probe(brindle_clap core/BrindleAudioProcessor.h can_include)
brindle_layer_probe(brindle_clap embedding/SharedGuiServices.h can_include)
brindle_layer_probe(brindle_clap formats/vst2/VstBinding.h cannot_include)
brindle_layer_probe(brindle_clap formats/lv2/Lv2Binding.h cannot_include)
brindle_layer_probe(BrindleFormats core/BrindleAudioProcessor.h can_include)
brindle_layer_probe(BrindleFormats formats/vst2/VstBinding.h cannot_include)
brindle_layer_probe(BrindleFormats formats/clap/ClapBinding.h cannot_include)
# The hosts meet the plug-ins through their binaries only.
brindle_layer_probe(vst_host formats/vst2/VstInterface.h can_include)
brindle_layer_probe(vst_host formats/vst2/VstBinding.h cannot_include)
brindle_layer_probe(vst_host core/BrindleAudioProcessor.h cannot_include)
brindle_layer_probe(clap_test_host hosts/NativeLibrary.h can_include)
brindle_layer_probe(clap_test_host formats/clap/ClapBinding.h cannot_include)
brindle_layer_probe(brindle-host state/StateBlob.h can_include)
brindle_layer_probe(brindle-host hosts/VstLibrary.h can_include)
brindle_layer_probe(brindle-host editor/BrindleEditor.h cannot_include)
brindle_layer_probe(brindle-host core/BrindleIdentity.h can_include)
brindle_layer_probe(brindle-host core/BrindleAudioProcessor.h cannot_include)

# What the core's library links: the state alone, so that nothing that links the processor pulls
# in the editor, the toolkit or X11, and no library links back into the core.
add_test(NAME Layers.brindle_core.links_only_the_state
         COMMAND ${CMAKE_COMMAND} -E echo "links: [$<TARGET_PROPERTY:brindle_core,LINK_LIBRARIES>]")
set_tests_properties(Layers.brindle_core.links_only_the_state PROPERTIES PASS_REGULAR_EXPRESSION "^links: \\[brindle_state\\]")
