// The processor's one way to the editor; it compiles with the editor's layer, so nothing else in
// plugin/ can reach editor/.
#include "BrindleAudioProcessor.h"
#include "WindowManagerAtoms.h"
#include "editor/BrindleAudioProcessorEditor.h"

juce::AudioProcessorEditor* BrindleAudioProcessor::createEditor()
{
    WindowManagerAtoms::makeSureTheyExist();
    return new BrindleAudioProcessorEditor (this);
}
