#include "core/BrindleAudioProcessor.h"
#include "editor/BrindleEditor.h"
#include "tests/ComponentSearch.h"
#include "tests/FakeFileDialogs.h"
#include "tests/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <utility>

namespace
{
    const juce::File factoryPresets (BRINDLE_FACTORY_PRESETS);
    constexpr int numFrames = 1024;

    using Formula = std::function<std::pair<double, double> (double left, double right)>;

    struct FactoryPreset
    {
        const char* fileName;
        Formula formula;
    };

    // Each preset's outputs as its name says, written as the formula rather than the matrix.
    const FactoryPreset factoryTable[] = {
        { "identity.xml", [] (double l, double r) { return std::pair (l, r); } },
        { "swap.xml", [] (double l, double r) { return std::pair (r, l); } },
        { "mono.xml", [] (double l, double r) { return std::pair (0.5 * l + 0.5 * r, 0.5 * l + 0.5 * r); } },
        { "left-only.xml", [] (double l, double) { return std::pair (l, l); } },
        { "right-only.xml", [] (double, double r) { return std::pair (r, r); } },
        { "mid-side-encode.xml", [] (double l, double r) { return std::pair ((l + r) / 2, (l - r) / 2); } },
        { "mid-side-decode.xml", [] (double m, double s) { return std::pair (m + s, m - s); } },
        { "polarity-left.xml", [] (double l, double r) { return std::pair (-l, r); } },
        { "polarity-right.xml", [] (double l, double r) { return std::pair (l, -r); } },
        { "polarity-both.xml", [] (double l, double r) { return std::pair (-l, -r); } },
    };

    juce::AudioBuffer<float> noise()
    {
        // The fixed seed gives the same signal in every run, so a failure can be repeated.
        juce::Random random (11);
        juce::AudioBuffer<float> audio (2, numFrames);

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < numFrames; ++i)
                audio.setSample (c, i, 2.0f * random.nextFloat() - 1.0f);

        return audio;
    }

    /** The factory presets loaded the way a user loads them: Load, and the file picked in the dialog. */
    class FactoryPresets : public ::testing::Test
    {
    protected:
        FactoryPresets()
        {
            auto owned = std::make_unique<FakeFileDialogs>();
            // The pointer is taken before the ownership moves to the panel, since owned is null
            // afterwards.
            dialogs = owned.get();
            panel.setFileDialogs (std::move (owned));
            processor.prepareToPlay (44100.0, numFrames);
        }

        void click (const juce::String& tooltip)
        {
            ComponentSearch::withTooltip<juce::Button> (panel, tooltip)->triggerClick();
            // triggerClick only posts a message. The loop has to run for the button's handler to
            // be called, or the caller would look at the state from before the click.
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        }

        void load (const juce::String& fileName)
        {
            // The answer has to be in place before the click, because the fake hands it over
            // during the request itself.
            dialogs->answer = factoryPresets.getChildFile (fileName);
            click ("Load a setting from a preset-file");
        }

        void save (const juce::File& file)
        {
            dialogs->answer = file;
            click ("Save current setting to a preset-file.");
        }

        juce::AudioBuffer<float> process (const juce::AudioBuffer<float>& input)
        {
            // processBlock works in place, so it gets a copy and the caller can still compare with
            // its input.
            juce::AudioBuffer<float> buffer (input);
            juce::MidiBuffer midi;
            processor.processBlock (buffer, midi);
            return buffer;
        }

        const TempFolder temp;
        // Declared before the panel, which is given its address: members are destroyed in reverse
        // order, so the editor goes before its processor.
        BrindleAudioProcessor processor;
        BrindleEditor panel{ &processor };
        FakeFileDialogs* dialogs;
    };

    TEST_F (FactoryPresets, AreExactlyTheTableAndSavedAsTheEditorSavesThem)
    {
        juce::StringArray expected;

        for (const auto& preset : factoryTable)
            expected.add (preset.fileName);

        juce::StringArray found;

        for (const auto& file : factoryPresets.findChildFiles (juce::File::findFiles, false))
            found.add (file.getFileName());

        // A folder is listed in no fixed order, so both lists are sorted before they are compared.
        expected.sort (false);
        found.sort (false);
        EXPECT_EQ (found, expected);

        for (const auto& preset : factoryTable)
        {
            load (preset.fileName);
            // Saving what was just loaded has to give back the factory file byte for byte, so the
            // layout and number format of those files are the ones the editor writes. The copy
            // goes to the temporary folder and leaves the factory files alone.
            const auto saved = temp.file (preset.fileName);
            save (saved);

            juce::MemoryBlock factoryBytes, savedBytes;
            ASSERT_TRUE (factoryPresets.getChildFile (preset.fileName).loadFileAsData (factoryBytes));
            ASSERT_TRUE (saved.loadFileAsData (savedBytes));
            EXPECT_EQ (savedBytes, factoryBytes) << preset.fileName;
        }

        EXPECT_TRUE (dialogs->reportedFailures.isEmpty());
    }

    TEST_F (FactoryPresets, EachGivesTheAudioOfItsFormula)
    {
        const auto input = noise();

        for (const auto& preset : factoryTable)
        {
            load (preset.fileName);
            const auto output = process (input);

            for (int i = 0; i < numFrames; ++i)
            {
                // The formula is worked out in double and rounded to float once at the end. The
                // comparison has no tolerance, so the processor may round no differently from
                // that.
                const auto [left, right] = preset.formula (input.getSample (0, i), input.getSample (1, i));
                ASSERT_EQ (output.getSample (0, i), (float) left) << preset.fileName << ", frame " << i;
                ASSERT_EQ (output.getSample (1, i), (float) right) << preset.fileName << ", frame " << i;
            }
        }
    }

    float ulp (float x)
    {
        // The distance from the magnitude of x to the next larger float: 2^-23 for 1, but 2^-24
        // for 0.75, as the spacing halves below each power of two.
        return std::nextafter (std::abs (x), std::numeric_limits<float>::infinity()) - std::abs (x);
    }

    TEST_F (FactoryPresets, EncodingThenDecodingMidSideGivesBackTheInputWithinOneRounding)
    {
        const auto input = noise();
        load ("mid-side-encode.xml");
        const auto midSide = process (input);
        load ("mid-side-decode.xml");
        const auto output = process (midSide);

        for (int i = 0; i < numFrames; ++i)
        {
            const auto left = input.getSample (0, i);
            const auto right = input.getSample (1, i);
            // Mid and side were each rounded to float, so decoding need not hit the input exactly.
            // The error follows the larger channel: with 0.75 on the left and 0.001 on the right,
            // the right may be off by a float step of 0.75, which is far more than a step of its
            // own.
            const auto tolerance = ulp (std::max (std::abs (left), std::abs (right)));
            ASSERT_NEAR (output.getSample (0, i), left, tolerance) << "frame " << i;
            ASSERT_NEAR (output.getSample (1, i), right, tolerance) << "frame " << i;
        }
    }
} // namespace
