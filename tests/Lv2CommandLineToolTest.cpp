#include "tests/ChildRun.h"
#include "tests/InstalledProgram.h"
#include "tests/Lv2ToolTarget.h"
#include "tests/StereoWav.h"
#include "tests/TempFolder.h"
#include "tests/WavFile.h"

#include <gtest/gtest.h>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr double identity[2][2] = { { 1.0, 0.0 }, { 0.0, 1.0 } };
    // Within float rounding: plug-ins that compute in float are off by a unit in the last place.
    constexpr double tolerance = 1e-6;

    ChildRun runWithLv2Path (const TempFolder& temp, const juce::StringArray& command)
    {
        juce::StringArray shell{ "env", "LV2_PATH=" + Lv2ToolTarget::lv2PathIn (temp) };
        shell.addArray (command);
        return ChildRun::of (shell, true, 60000);
    }

    // lv2apply (lilv 0.24.14) takes control values (-c SYM VAL) but no state: the plug-in runs in
    // the state it starts in. Other states are run through jalv, which loads one.
    TEST (Lv2Apply, RunsAStereoFileThroughThePluginUnchanged)
    {
        SKIP_IF_OTHER_PROGRAMS_CANNOT_LOAD_THIS_BUILD();

        if (!isInstalled ("lv2apply"))
            GTEST_SKIP() << "lv2apply (lilv-utils) is not installed";

        const TempFolder temp;
        const auto input = StereoWav::signal (24000, sampleRate);
        const auto in = temp.file ("in.wav"), out = temp.file ("out.wav");
        ASSERT_TRUE (WavFile::write (in, input, sampleRate, 32));

        const auto run = runWithLv2Path (
            temp,
            { "lv2apply", "-i", in.getFullPathName(), "-o", out.getFullPathName(), Lv2ToolTarget::uri() });
        ASSERT_EQ (run.exitCode, 0) << run.output;
        EXPECT_LT (StereoWav::largestError (input, WavFile::read (out).audio, identity), tolerance);
    }

    TEST (Lv2Bench, TimesThePluginInsteadOfSkippingIt)
    {
        SKIP_IF_OTHER_PROGRAMS_CANNOT_LOAD_THIS_BUILD();

        if (!isInstalled ("lv2bench"))
            GTEST_SKIP() << "lv2bench (lilv-utils) is not installed";

        const TempFolder temp;
        const auto run = runWithLv2Path (temp, { "lv2bench", Lv2ToolTarget::uri() });
        ASSERT_EQ (run.exitCode, 0) << run.output;

        // One line a plug-in it ran: the seconds it took, then the URI.
        bool timed = false;

        for (const auto& line : run.lines())
        {
            const auto fields = juce::StringArray::fromTokens (line, " ", "");

            if (fields.size() == 2 && fields[1] == Lv2ToolTarget::uri())
                timed = fields[0].containsOnly ("0123456789.e-") && fields[0].getDoubleValue() > 0.0;
        }

        EXPECT_TRUE (timed) << run.output;
    }
} // namespace
