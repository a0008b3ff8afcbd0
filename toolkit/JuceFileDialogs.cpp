/*
 * Shows the chooser for opening or saving a file and the warning after a failed save. Both calls
 * return at once. The answer comes later through the callback, so the chooser lives in a member
 * rather than on the stack.
 */
#include "JuceFileDialogs.h"

// Replacing the member destroys an earlier chooser, so one request at most is pending. Cancelling
// still calls onFinished, with the empty File that getResult gives when nothing was chosen.
void JuceFileDialogs::askForFile (const Request& request, FileCallback onFinished)
{
    // Without zenity or kdialog, JUCE's native chooser on Linux shows nothing; JUCE's own does.
    chooser = std::make_unique<juce::FileChooser> (request.title,
                                                   request.startFolder,
                                                   request.patterns,
                                                   juce::FileChooser::isPlatformDialogAvailable());

    // The overwrite warning belongs to saving only.
    const auto flags =
        request.forSaving ? juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                | juce::FileBrowserComponent::warnAboutOverwriting
                          : juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;

    // A chooser destroyed while open drops its callback, so onFinished never outlives us.
    chooser->launchAsync (flags,
                          [onFinished] (const juce::FileChooser& done) { onFinished (done.getResult()); });
}

void JuceFileDialogs::reportSaveFailure (const juce::File& file)
{
    juce::AlertWindow::showAsync (juce::MessageBoxOptions()
                                      .withIconType (juce::MessageBoxIconType::WarningIcon)
                                      .withTitle ("Preset not saved")
                                      .withMessage ("Could not write " + file.getFullPathName())
                                      .withButton ("OK"),
                                  nullptr);
}
