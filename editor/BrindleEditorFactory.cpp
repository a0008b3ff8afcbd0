// The processor's one way to the editor; it compiles with the editor's layer, so that the core
// never names the editor.
#include "core/BrindleAudioProcessor.h"
#include "editor/BrindleAudioProcessorEditor.h"
#include "embedding/WindowManagerAtoms.h"

juce::AudioProcessorEditor* BrindleAudioProcessor::createEditor()
{
    WindowManagerAtoms::makeSureTheyExist();
    return new BrindleAudioProcessorEditor (this);
}
