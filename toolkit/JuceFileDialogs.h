#pragma once

#include "toolkit/FileDialogs.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The file dialogs and messages of JUCE, all shown asynchronously so that the host never waits. */
class JuceFileDialogs : public FileDialogs
{
public:
    JuceFileDialogs() = default;

    void askForFile (const Request& request, FileCallback onFinished) override;
    void reportSaveFailure (const juce::File& file) override;

private:
    std::unique_ptr<juce::FileChooser> chooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (JuceFileDialogs)
};
