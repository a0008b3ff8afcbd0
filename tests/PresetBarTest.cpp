#include "editor/BrindleEditor.h"
#include "plugin/BrindleAudioProcessor.h"
#include "plugin/NumberText.h"
#include "tests/ComponentSearch.h"
#include "tests/FakeFileDialogs.h"
#include "tests/TempFolder.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
    const juce::String declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n";

    using Values = std::array<double, 4>;

    /** The matrix panel with a test answering its file dialogs. */
    class PresetBar : public ::testing::Test
    {
    protected:
        PresetBar()
        {
            auto owned = std::make_unique<FakeFileDialogs>();
            dialogs = owned.get();
            panel.setFileDialogs (std::move (owned));
        }

        void setValues (const Values& values)
        {
            processor.m11 = values[0];
            processor.m12 = values[1];
            processor.m21 = values[2];
            processor.m22 = values[3];
            panel.refreshWidgets();
        }

        Values values() const
        {
            return { processor.m11.load(), processor.m12.load(), processor.m21.load(), processor.m22.load() };
        }

        juce::StringArray fieldTexts()
        {
            juce::StringArray texts;

            for (const auto* name : { "EditM11", "EditM12", "EditM21", "EditM22" })
                texts.add (ComponentSearch::named<juce::Label> (panel, name)->getText());

            return texts;
        }

        juce::String shownFileName()
        {
            return ComponentSearch::named<juce::Label> (panel, "presetFileNameLabel")->getText();
        }

        juce::Button& button (const juce::String& tooltip)
        {
            return *ComponentSearch::withTooltip<juce::Button> (panel, tooltip);
        }

        juce::Button& loadButton() { return button ("Load a setting from a preset-file"); }
        juce::Button& saveButton() { return button ("Save current setting to a preset-file."); }
        juce::Button& nextButton() { return button ("Skip to the next preset in the current directory."); }
        juce::Button& previousButton()
        {
            return button ("Skip to the previous preset in the current directory.");
        }

        /** A click as the user makes it, delivered on the message thread. */
        static void click (juce::Button& b)
        {
            b.triggerClick();
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        }

        void loadThroughDialog (const juce::File& file)
        {
            dialogs->answer = file;
            click (loadButton());
        }

        static juce::String preset (const char* attributes)
        {
            return declaration + "<BrindleState " + attributes + "/>\r\n";
        }

        const TempFolder temp;
        BrindleAudioProcessor processor;
        BrindleEditor panel{ &processor };
        FakeFileDialogs* dialogs;
    };

    TEST_F (PresetBar, SaveWritesTheProcessorsStateAndNeverStaysToggled)
    {
        setValues ({ 0.5, -1.0, 2.0, 0.25 });
        dialogs->answer = temp.file ("mix");

        click (saveButton());

        EXPECT_EQ (temp.file ("mix.xml").loadFileAsString(),
                   preset (R"(M11="0.5" M12="-1" M21="2" M22="0.25")"));
        EXPECT_EQ (shownFileName(), "mix.xml");
        EXPECT_TRUE (dialogs->reportedFailures.isEmpty());

        dialogs->answer = juce::File();
        click (saveButton());
        click (loadButton());
        EXPECT_EQ (shownFileName(), "mix.xml") << "a cancelled dialog keeps the name";

        EXPECT_FALSE (saveButton().getToggleState());
        EXPECT_FALSE (loadButton().getToggleState());
    }

    TEST_F (PresetBar, LoadSetsCoefficientsAndFieldsTogetherOrLeavesBoth)
    {
        struct Loading
        {
            const char* content;
            Values expected;
            std::array<const char*, 4> shown;
        };
        const Values start{ 3.0, 4.0, 5.0, 6.0 };
        const Loading table[] = {
            { R"(<BrindleState M11="0" M12="1" M21="1" M22="0"/>)", { 0, 1, 1, 0 }, { "0", "1", "1", "0" } },
            { R"(<brindlestate m22="-0.5"/>)", { 1, 0, 0, -0.5 }, { "1", "0", "0", "-0.5" } },
            { R"(<BrindleState M11="1e-5" M12="inf" M21="nan"/>)",
              { 1e-5, HUGE_VAL, std::nan (""), 1 },
              { "1e-005", "inf", "nan", "1" } },
            { R"(<OtherState M11="9"/>)", start, { "3", "4", "5", "6" } },
            { "not XML at all", start, { "3", "4", "5", "6" } },
        };

        for (const auto& row : table)
        {
            setValues (start);
            loadThroughDialog (temp.write ("preset.xml", row.content));

            const auto loaded = values();

            for (size_t i = 0; i < loaded.size(); ++i)
            {
                if (std::isnan (row.expected[i]))
                    EXPECT_TRUE (std::isnan (loaded[i])) << row.content;
                else
                    EXPECT_EQ (loaded[i], row.expected[i]) << row.content << ", coefficient " << i;
            }

            EXPECT_EQ (fieldTexts(), juce::StringArray (row.shown.data(), 4)) << row.content;
            EXPECT_EQ (shownFileName(), "preset.xml") << row.content;
        }
    }

    TEST_F (PresetBar, StepsThroughTheFolderWithWrapAround)
    {
        temp.write ("a.xml", preset (R"(M11="2")"));
        temp.write ("b.txt", "notes, not a preset");
        temp.write ("c.xml", preset (R"(M11="3")"));
        loadThroughDialog (temp.file ("a.xml"));

        struct Step
        {
            bool forward;
            const char* shownName;
            const char* shownM11;
        };
        const Step steps[] = {
            { true, "b.txt", "2" }, // a file that does not parse changes nothing
            { true, "c.xml", "3" },  { true, "a.xml", "2" },  { false, "c.xml", "3" },
            { false, "b.txt", "3" }, { false, "a.xml", "2" }, { false, "c.xml", "3" },
        };

        for (const auto& step : steps)
        {
            click (step.forward ? nextButton() : previousButton());

            EXPECT_EQ (shownFileName(), step.shownName);
            EXPECT_EQ (fieldTexts()[0], step.shownM11) << step.shownName;
            EXPECT_EQ (NumberText::toText (processor.m11), step.shownM11) << step.shownName;
            EXPECT_EQ (fieldTexts()[1], "0") << step.shownName;
        }
    }

    TEST_F (PresetBar, AfterSavingUnderANewNameTheNextStepGoesToTheFileAfterIt)
    {
        temp.write ("a.xml", preset (R"(M11="2")"));
        temp.write ("c.xml", preset (R"(M11="3")"));
        setValues ({ 7.0, 0.0, 0.0, 1.0 });
        dialogs->answer = temp.file ("b.xml");
        click (saveButton());

        click (nextButton());

        EXPECT_EQ (shownFileName(), "c.xml");
        EXPECT_EQ (processor.m11.load(), 3.0);
    }

    TEST_F (PresetBar, APanelWithoutProcessorSavesNothingAndKeepsWhatIsTyped)
    {
        BrindleEditor orphan (nullptr);
        auto owned = std::make_unique<FakeFileDialogs>();
        owned->answer = temp.file ("none.xml");
        orphan.setFileDialogs (std::move (owned));

        orphan.savePresetWithDialog();
        EXPECT_FALSE (temp.file ("none.xml").exists());
        EXPECT_FALSE (orphan.restoreStateXml (juce::XmlElement ("BrindleState")));

        auto* const field = ComponentSearch::named<juce::Label> (orphan, "EditM11");
        field->setText ("typed", juce::sendNotificationSync);
        EXPECT_EQ (field->getText(), "typed");
    }
} // namespace
