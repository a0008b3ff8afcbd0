/*
 * Opens the toolkit's file chooser and its save-failure message on a real display, and closes them
 * from code in place of a user. The windows are reached as JUCE's currently modal component, and
 * ending the modal state stands for the user's click. The chooser's answer arrives through the
 * message loop, so the test has to run that loop before it looks at the result.
 */
#include "toolkit/JuceFileDialogs.h"
#include "tests/TempFolder.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
    bool hasDisplay() { return juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty(); }

    // Searches depth first, testing each child before its own children, and gives null when no
    // browser is found at any depth.
    juce::FileBrowserComponent* findBrowser (juce::Component& parent)
    {
        for (auto* child : parent.getChildren())
        {
            if (auto* browser = dynamic_cast<juce::FileBrowserComponent*> (child))
                return browser;

            if (auto* nested = findBrowser (*child))
                return nested;
        }
        return nullptr;
    }

    // Runs the message loop in slices of 20 ms, at most 50 of them, so for about a second. It
    // returns without a word when the time is up, so callers check their condition again
    // afterwards.
    void dispatchUntil (const std::function<bool()>& done)
    {
        for (int i = 0; i < 50 && !done(); ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    }

    TEST (JuceFileDialogs, ShowsAChooserWithoutBlockingAndReportsACancelAsNoFile)
    {
        if (!hasDisplay())
            GTEST_SKIP() << "needs a display";

        if (juce::FileChooser::isPlatformDialogAvailable())
            GTEST_SKIP() << "the native chooser runs as another program";

        const TempFolder temp;

        for (const auto forSaving : { false, true })
        {
            JuceFileDialogs dialogs;
            // The optional tells "not answered yet" from "answered with no file", which an empty
            // juce::File alone could not.
            std::optional<juce::File> answer;
            dialogs.askForFile ({ "Pick", temp.folder, "*.xml", forSaving },
                                [&answer] (const juce::File& file) { answer = file; });

            auto* box =
                dynamic_cast<juce::FileChooserDialogBox*> (juce::Component::getCurrentlyModalComponent());
            ASSERT_NE (box, nullptr);
            EXPECT_FALSE (answer.has_value());
            EXPECT_EQ (box->getName(), "Pick");
            auto* browser = findBrowser (*box);
            ASSERT_NE (browser, nullptr);
            EXPECT_EQ (browser->getRoot(), temp.folder);
            EXPECT_EQ (browser->isSaveMode(), forSaving);

            // A result of 0 is a cancel. The callback comes later from the message loop, and the
            // answer must then hold a value that is the empty file.
            box->exitModalState (0);
            dispatchUntil ([&answer] { return answer.has_value(); });
            ASSERT_TRUE (answer.has_value());
            EXPECT_EQ (*answer, juce::File());
        }
    }

    TEST (JuceFileDialogs, SaveFailureShowsAMessageNamingTheFile)
    {
        if (!hasDisplay())
            GTEST_SKIP() << "needs a display";

        const TempFolder temp;
        JuceFileDialogs dialogs;
        dialogs.reportSaveFailure (temp.file ("preset.xml"));

        auto* alert = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
        ASSERT_NE (alert, nullptr);
        EXPECT_TRUE (alert->getDescription().contains (temp.file ("preset.xml").getFullPathName()));

        alert->exitModalState (0);
        dispatchUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; });
        EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    }
} // namespace
