# The command-line host and the X editor host beneath it, which the tests share.

find_package(X11 REQUIRED)

# x_editor_host: a plug-in's editor in a host window on the X display and captures of its pixels,
# with Xlib only.
add_library(x_editor_host STATIC tools/VstEditorWindow.cpp tools/XHostWindow.cpp)
target_compile_options(x_editor_host PRIVATE ${BRINDLE_WARNINGS})
target_link_libraries(x_editor_host PUBLIC vst_host X11::X11)

# ---------------------------------------------------------------------------
# brindle-host: the command-line host. It takes JUCE (WAV files, XML) from
# brindle_core; the plug-in it loads keeps its own JUCE with every symbol
# hidden, so the two copies never meet.
# ---------------------------------------------------------------------------
set(BRINDLE_HOST_SOURCES
    tools/BrindleHostMain.cpp
    tools/CommandArguments.cpp
    tools/EditorScreenshot.cpp
    tools/EffectInfo.cpp
    tools/HexDump.cpp
    tools/PluginHost.cpp
    tools/PresetChunk.cpp
    tools/ProgressLine.cpp
    tools/TestSignal.cpp
    tools/WavFiles.cpp
    tools/WavRenderer.cpp
    tools/WavSummary.cpp)
add_executable(brindle-host ${BRINDLE_HOST_SOURCES})
target_compile_options(brindle-host PRIVATE ${BRINDLE_WARNINGS})
target_link_libraries(brindle-host PRIVATE x_editor_host brindle_core)
