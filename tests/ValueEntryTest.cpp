/*
 * Drives the editor window with simulated clicks and keys, and checks what typed text does to the
 * processor's coefficient and to the field that shows it. The first test runs a table of texts and
 * ways to end an edit, with a new processor and window for each row. The second takes the window's
 * focus away and gives it back around the click, and checks that the typing still lands in the
 * clicked field.
 */
#include "core/BrindleAudioProcessor.h"
#include "editor/BrindleAudioProcessorEditor.h"
#include "tests/ComponentSearch.h"
#include "tests/PeerInput.h"
#include "toolkit/SymbolButton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
    constexpr double infinity = std::numeric_limits<double>::infinity();

    enum class Ending
    {
        returnKey,
        escapeKey,
        clickOnAnotherField
    };

    struct Entry
    {
        double start;
        const char* typed;
        Ending ending;
        double expected;
        const char* shown;
    };

    // No committed text here yields 7, so that start tells a commit from an ignored edit. Text
    // without a leading number, even inf, commits 0, whereas 1e999 overflows to infinity. The
    // processor keeps the full value while the label shows nine significant digits, so
    // 0.1234567891 is shown as 0.123456789.
    const Entry entries[] = {
        { 7.0, "0.25", Ending::returnKey, 0.25, "0.25" },
        { 7.0, "  1.50 word", Ending::returnKey, 1.5, "1.5" },
        { 7.0, "1,5", Ending::returnKey, 1.0, "1" },
        { 7.0, "abc", Ending::returnKey, 0.0, "0" },
        { 7.0, "inf", Ending::returnKey, 0.0, "0" },
        { 7.0, "", Ending::returnKey, 0.0, "0" },
        { 7.0, "-2e-1", Ending::returnKey, -0.2, "-0.2" },
        { 7.0, "0.1234567891", Ending::returnKey, 0.1234567891, "0.123456789" },
        { 7.0, "1e999", Ending::returnKey, infinity, "inf" },
        { 7.0, "-1e999", Ending::returnKey, -infinity, "-inf" },
        { 7.0, "0.5", Ending::escapeKey, 7.0, "7" },
        { 7.0, "0.5", Ending::clickOnAnotherField, 0.5, "0.5" },
        // The label reports no change for the text it shows, so the unrounded value stays.
        { 0.1234567891, "0.123456789", Ending::returnKey, 0.1234567891, "0.123456789" },
    };

    const char* describe (Ending ending)
    {
        switch (ending)
        {
            case Ending::returnKey:
                return "Return";
            case Ending::escapeKey:
                return "Escape";
            case Ending::clickOnAnotherField:
                return "click elsewhere";
        }

        // Reached only by a value outside the enumeration. The switch has no default, so a
        // compiler can warn about an ending without a case.
        return "";
    }

    class ValueEntry : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // A skip in SetUp also keeps the test body from running.
            if (std::getenv ("DISPLAY") == nullptr)
                GTEST_SKIP() << "keyboard focus needs an X display";
        }

        static juce::Label& field (juce::Component& window, const char* name)
        {
            auto* const label = ComponentSearch::named<juce::Label> (window, name);
            EXPECT_NE (label, nullptr) << name;
            return *label;
        }
    };

    TEST_F (ValueEntry, ACommittedEditSetsTheCoefficientAndShowsItFormatted)
    {
        for (const auto& entry : entries)
        {
            const auto context = juce::String ("\"") + entry.typed + "\" then " + describe (entry.ending);
            BrindleAudioProcessor processor;
            // Set before the window is built, so that the field already shows the start value when
            // it is clicked.
            processor.m12 = entry.start;
            BrindleAudioProcessorEditor window (&processor);
            PeerInput input (window);
            auto& m12 = field (window, "EditM12");

            input.click (m12);
            ASSERT_NE (m12.getCurrentTextEditor(), nullptr) << context << ": one click opens the editor";
            // For the row with the empty text this key is the whole edit: it leaves nothing in the
            // editor, and Return then commits 0.
            input.press (juce::KeyPress::backspaceKey); // the open editor holds the old text, selected
            input.type (entry.typed);

            switch (entry.ending)
            {
                case Ending::returnKey:
                    input.press (juce::KeyPress::returnKey);
                    break;
                case Ending::escapeKey:
                    input.press (juce::KeyPress::escapeKey);
                    break;
                case Ending::clickOnAnotherField:
                    // The click ends the edit of m12 but opens an editor on m22. Escape closes
                    // that one without a commit, so m22 still holds and shows 1 in the checks
                    // below.
                    input.click (field (window, "EditM22"));
                    input.press (juce::KeyPress::escapeKey);
                    break;
            }

            EXPECT_EQ (m12.getCurrentTextEditor(), nullptr) << context;
            EXPECT_EQ (processor.m12.load(), entry.expected) << context;
            EXPECT_EQ (m12.getText(), entry.shown) << context;

            // The other three must keep their defaults, in the processor and on screen, which
            // shows that the edit reached m12 alone.
            EXPECT_EQ (processor.m11.load(), 1.0) << context;
            EXPECT_EQ (processor.m21.load(), 0.0) << context;
            EXPECT_EQ (processor.m22.load(), 1.0) << context;
            EXPECT_EQ (field (window, "EditM11").getText(), "1") << context;
            EXPECT_EQ (field (window, "EditM21").getText(), "0") << context;
            EXPECT_EQ (field (window, "EditM22").getText(), "1") << context;
        }
    }

    // A click under a click-to-focus window manager, in a host that hands the focus back as Carla
    // does: the window loses the X focus before the click and gets it again after it, and JUCE then
    // gives the keyboard focus to the component that had it before the click.
    TEST_F (ValueEntry, TypingReachesTheFieldClickedWhenTheWindowGetsTheFocusBackAfterTheClick)
    {
        // Typed at once, the keys arrive while the button still has the focus; otherwise the
        // pending messages run first and the field's editor must have taken the focus by then.
        for (const bool messagesRunBeforeTyping : { false, true })
        {
            const auto context = messagesRunBeforeTyping ? "messages ran before typing" : "typed at once";
            BrindleAudioProcessor processor;
            BrindleAudioProcessorEditor window (&processor);
            PeerInput input (window);
            auto* const button = ComponentSearch::find (
                window,
                [] (juce::Component& c) { return dynamic_cast<SymbolButton*> (&c) != nullptr; });
            ASSERT_NE (button, nullptr);
            // The focus has to sit outside the field before the window loses it, since this is the
            // component JUCE returns it to.
            button->grabKeyboardFocus();
            auto& m12 = field (window, "EditM12");

            // The order matters: loss, click, gain. With the gain before the click, the button
            // would not take the focus back from the field just clicked.
            window.getPeer()->handleFocusLoss();
            input.click (m12);
            window.getPeer()->handleFocusGain();
            // Checks the premise: if the button did not have the focus here, the rest would pass
            // without testing the case.
            ASSERT_TRUE (button->hasKeyboardFocus (false))
                << context << ": JUCE gave the focus back to the button";

            if (messagesRunBeforeTyping)
            {
                PeerInput::settle();
                ASSERT_NE (m12.getCurrentTextEditor(), nullptr) << context;
                EXPECT_TRUE (m12.getCurrentTextEditor()->hasKeyboardFocus (false)) << context;
            }

            input.type ("0.5");
            input.press (juce::KeyPress::returnKey);

            // m12 starts at 0, so 0.5 can only come from the typed keys.
            EXPECT_EQ (processor.m12.load(), 0.5) << context;
            EXPECT_EQ (m12.getText(), "0.5") << context;
        }
    }
} // namespace
