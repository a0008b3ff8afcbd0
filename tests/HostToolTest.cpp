#include "core/BrindleAudioProcessor.h"
#include "core/BrindleIdentity.h"
#include "embedding/EditorHolder.h"
#include "tests/ChildRun.h"
#include "tests/StateBlobBytes.h"
#include "tests/TempFolder.h"
#include "tests/WavFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
    const juce::String hostTool = BRINDLE_HOST_TOOL;
    const juce::String pluginLibrary = BRINDLE_PLUGIN_PATH;
    const juce::String noEntryLibrary = BRINDLE_NO_ENTRY_LIBRARY;
    const juce::String swapPreset = BRINDLE_DEMO_PRESET;

    /** Runs the tool on the arguments inside a fresh folder, keeping its two output streams apart. */
    class HostTool : public ::testing::Test
    {
    protected:
        juce::File file (const juce::String& name) const { return temp.file (name); }
        juce::String path (const juce::String& name) const { return file (name).getFullPathName(); }

        ChildRun run (const juce::StringArray& arguments) const
        {
            // env -C changes the folder for the child alone, so the test process keeps its own
            // working directory.
            juce::StringArray command{ "env", "-C", temp.folder.getFullPathName(), hostTool };
            command.addArray (arguments);
            return ChildRun::withErrorsApart (command);
        }

        // Uses EXPECT and not ASSERT, because ASSERT returns without a value and so cannot stand
        // in a function that returns a file. A failed write is recorded and the test goes on.
        juce::File writeWav (const juce::String& name,
                             const juce::AudioBuffer<float>& audio,
                             int bits,
                             double rate = 44100.0) const
        {
            const auto f = file (name);
            EXPECT_TRUE (WavFile::write (f, audio, rate, bits));
            return f;
        }

        // A name of its own: tests of this fixture run side by side in separate processes.
        const TempFolder temp;
    };

    // Different random signals left and right, so that any mix-up of channels shows.
    juce::AudioBuffer<float> noise (int numChannels, int numSamples)
    {
        juce::Random random (42);
        juce::AudioBuffer<float> audio (numChannels, numSamples);

        // Both channels draw from one generator in turn, so the second goes on where the first
        // ended and is no copy of it. The seed is fixed, so equal arguments give equal signals.
        for (int c = 0; c < numChannels; ++c)
            for (int i = 0; i < numSamples; ++i)
                audio.setSample (c, i, random.nextFloat() * 2.0f - 1.0f);

        return audio;
    }

    using WavFile::channel;

    TEST_F (HostTool, InfoShowsTheIdentityIoAndFlags)
    {
        const auto result = run ({ "info", pluginLibrary });

        ASSERT_EQ (result.exitCode, 0) << result.errors;
        EXPECT_EQ (result.errors, "");

        // The id packs four characters with the first one highest: 'B' is 0x42, 'r' 0x72, 'n' 0x6e
        // and 'd' 0x64. The flags are a sum of one bit for each name shown: 1 + 16 + 32 + 512 =
        // 561.
        const char* const expectedLines[] = {
            "effect name:    Brindle",
            "vendor:         Kestrel",
            "product:        Brindle",
            "vendor version: 1280",
            "unique id:      'Brnd' (0x42726e64)",
            "version:        1280",
            "VST version:    2400",
            "inputs:         2",
            "outputs:        2",
            "parameters:     0",
            "programs:       0",
            "flags:          561 (0x231): HasEditor CanReplacing ProgramChunks NoSoundInStop"
        };

        // Whole lines are looked up, so the padding between label and value counts, while the tool
        // is free to print further lines.
        const auto lines = juce::StringArray::fromLines (result.output);

        for (const auto* expected : expectedLines)
            EXPECT_TRUE (lines.contains (expected)) << expected << "\n" << result.output;
    }

    TEST_F (HostTool, RenderSwapsTheChannelsExactlyWithTheSwapPreset)
    {
        struct Case
        {
            // Null leaves the --block option out, so the tool's own block size is tried too.
            const char* block;
            int bits;
            int numSamples;
        };

        // Lengths that are no multiple of the block, integer and float inputs.
        const Case cases[] = { { nullptr, 32, 3001 },
                               { "1", 16, 37 },
                               { "7", 24, 1000 },
                               { "4096", 32, 10000 } };

        for (const auto& c : cases)
        {
            const auto input = noise (2, c.numSamples);
            // The expected samples are read back from the file, because 16 and 24 bits cannot hold
            // the noise exactly; the tool sees the rounded values. The rate of 96000 differs from
            // the helper's default, so a rate that is not carried over to the output shows.
            const auto expected = WavFile::read (writeWav ("in.wav", input, c.bits, 96000.0)).audio;
            juce::StringArray arguments{
                "render", pluginLibrary, "in.wav", "out.wav", "--preset", swapPreset
            };

            // With a block of 7, the 1000 samples make 142 full blocks and a rest of 6. The rest
            // must be neither dropped nor filled up, or the channels would differ in length.
            if (c.block != nullptr)
                arguments.addArray ({ "--block", c.block });

            const auto result = run (arguments);
            ASSERT_EQ (result.exitCode, 0) << result.errors;
            EXPECT_EQ (result.errors, "state in effect: M11=0 M12=1 M21=1 M22=0\n")
                << "the state and no progress line for a short file";

            const auto output = WavFile::read (file ("out.wav"));
            SCOPED_TRACE (arguments.joinIntoString (" "));
            EXPECT_EQ (output.sampleRate, 96000.0);
            // The output is 32-bit float whatever the input's format was, so processed samples are
            // not rounded when they are written.
            EXPECT_EQ (output.bitsPerSample, 32u);
            EXPECT_TRUE (output.isFloat);
            ASSERT_EQ (output.audio.getNumChannels(), 2);
            EXPECT_EQ (channel (output.audio, 0), channel (expected, 1));
            EXPECT_EQ (channel (output.audio, 1), channel (expected, 0));
        }
    }

    TEST_F (HostTool, RenderReadsPresetsAsThePlugInReadsChunks)
    {
        struct Case
        {
            const char* what;
            const char* content; // null: a FIFO
            const char* error;   // null: renders with the channels swapped
        };
        // Text beside child elements and a processing instruction are accepted. A file that breaks
        // off or brings a document type is refused with a message, and so is anything but a
        // regular file. The second row has no matrix attributes, so it loads and leaves the
        // initial state.
        const Case cases[] = {
            { "children after text",
              R"(<BrindleState M11="0" M12="1" M21="1" M22="0">t<b><c/></b></BrindleState>)",
              nullptr },
            { "a processing instruction before text", "<BrindleState><?pi?>t</BrindleState>", nullptr },
            { "ending inside a character reference", "<B>&#x", "not XML (" },
            { "a document type", R"(<!DOCTYPE B [<!ENTITY a "b">]><B M11="&a;"/>)", "not XML (" },
            { "a FIFO", nullptr, "preset.xml: not a regular file" },
        };
        const auto input = noise (2, 100);
        // At 32 bits the file keeps the samples unchanged, so the output can be compared with the
        // noise itself.
        writeWav ("in.wav", input, 32);

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            // What the previous row left has to go, as mkfifo fails when the name is taken.
            file ("preset.xml").deleteFile();

            // Nothing writes to the FIFO, so an ordinary open for reading would wait without end.
            // The tool has to look at the kind of file before it opens it.
            if (c.content != nullptr)
                ASSERT_TRUE (file ("preset.xml").replaceWithText (c.content));
            else
                ASSERT_EQ (mkfifo (path ("preset.xml").toRawUTF8(), 0600), 0);

            const auto result =
                run ({ "render", pluginLibrary, "in.wav", "out.wav", "--preset", "preset.xml" });

            if (c.error != nullptr)
            {
                EXPECT_NE (result.exitCode, 0);
                EXPECT_TRUE (result.errors.contains (c.error)) << result.errors;
                // The output is not looked at after an error, since out.wav may still be there
                // from an earlier row.
                continue;
            }

            ASSERT_EQ (result.exitCode, 0) << result.errors;
            const auto output = WavFile::read (file ("out.wav")).audio;
            // Only the first row holds a swap matrix; the other row that renders passes the signal
            // straight through. Comparing the pointers is enough, because c refers to an element
            // of the same table.
            const auto swapped = c.content == cases[0].content;
            EXPECT_EQ (channel (output, 0), channel (input, swapped ? 1 : 0));
        }
    }

    TEST_F (HostTool, RenderWithoutPresetKeepsTheSignal)
    {
        const auto input = noise (2, 2000);
        writeWav ("in.wav", input, 32);

        // No preset is given, so the plug-in renders with its initial matrix, 1 on the diagonal
        // and 0 elsewhere.
        ASSERT_EQ (run ({ "render", pluginLibrary, "in.wav", "out.wav" }).exitCode, 0);

        const auto output = WavFile::read (file ("out.wav")).audio;
        ASSERT_EQ (output.getNumChannels(), 2);
        EXPECT_EQ (channel (output, 0), channel (input, 0));
        EXPECT_EQ (channel (output, 1), channel (input, 1));
    }

    TEST_F (HostTool, RenderWithAPresetSaysWhatStateTookEffect)
    {
        writeWav ("in.wav", noise (2, 100), 32);

        // Attributes that are missing keep the initial values 1, 0, 0, 1, as the second row shows.
        // Element and attribute names match in any case. An element with another name is no error:
        // the render succeeds with the initial state, and the printed line is how a user can
        // notice it. Numbers are printed in plain form, so 1e-3 comes out as 0.001.
        const struct
        {
            const char* preset;
            const char* stateInEffect;
        } table[] = {
            { R"(<BrindleState M11="0.5" M12="-2" M21="1e-3" M22="4"/>)", "M11=0.5 M12=-2 M21=0.001 M22=4" },
            { R"(<BrindleState M12="0.25"/>)", "M11=1 M12=0.25 M21=0 M22=1" },
            { R"(<brindlestate m22="-1"/>)", "M11=1 M12=0 M21=0 M22=-1" },
            { R"(<OtherState M11="3"/>)", "M11=1 M12=0 M21=0 M22=1" },
        };

        for (const auto& row : table)
        {
            SCOPED_TRACE (row.preset);
            ASSERT_TRUE (file ("preset.xml").replaceWithText (row.preset));

            // Each row runs in a new process, so a value set by one preset cannot reach the next.
            const auto result =
                run ({ "render", pluginLibrary, "in.wav", "out.wav", "--preset", "preset.xml" });

            ASSERT_EQ (result.exitCode, 0) << result.errors;
            // The whole stream is compared, so any further message would fail the row.
            EXPECT_EQ (result.errors, juce::String ("state in effect: ") + row.stateInEffect + "\n");
        }
    }

    TEST_F (HostTool, LongRenderShowsItsProgressOnTheErrorStream)
    {
        // 8000 samples a second for 11 seconds make 88000 frames, long enough for progress to be
        // shown, while the low rate keeps the file small.
        writeWav ("in.wav", noise (2, 8000 * 11), 16, 8000.0);

        const auto result = run ({ "render", pluginLibrary, "in.wav", "out.wav" });

        ASSERT_EQ (result.exitCode, 0) << result.errors;
        // Progress goes to the error stream alone, so the standard output stays empty.
        EXPECT_EQ (result.output, "");
        EXPECT_TRUE (result.errors.contains ("rendering: 50%")) << result.errors;
        EXPECT_TRUE (result.errors.endsWith ("rendering: 100%\n")) << result.errors;
    }

    TEST_F (HostTool, ChunkSetPrintsTheChunkReadBackAndChunkGetWritesIt)
    {
        const auto swap = StateBlobBytes::of (R"(<BrindleState M11="0" M12="1" M21="1" M22="0"/>)");
        ASSERT_TRUE (file ("swap.bin").replaceWithData (swap.data(), swap.size()));

        const auto set = run ({ "chunk-set", pluginLibrary, "swap.bin" });
        ASSERT_EQ (set.exitCode, 0) << set.errors;
        EXPECT_TRUE (set.output.startsWith ("chunk read back: 57 bytes\n")) << set.output;
        // The chunk starts with the characters VC2! and then the length of the text, lowest byte
        // first: 2f is 47, made up of 13 for "<BrindleState", 8 for each of the four attributes
        // with its space, and 2 for "/>". The text begins at the ninth byte, so its first 8
        // characters end this line of 16.
        EXPECT_TRUE (set.output.contains (
            "  0000  56 43 32 21 2f 00 00 00 3c 42 72 69 6e 64 6c 65  VC2!/...<Brindle\n"))
            << set.output;
        // The second line of the dump shows characters 9 to 24 of the text, which is why it breaks
        // off inside the name M12.
        EXPECT_TRUE (set.output.contains ("M11=\"0\" M1")) << set.output;

        // This is a new process with a new plug-in instance, so it writes the chunk of the initial
        // state and not the one set above.
        const auto get = run ({ "chunk-get", pluginLibrary, "default.bin" });
        ASSERT_EQ (get.exitCode, 0) << get.errors;
        juce::MemoryBlock written;
        ASSERT_TRUE (file ("default.bin").loadFileAsData (written));
        // The block is copied into a vector of bytes, so that it can be compared with the expected
        // bytes in one step, length included.
        const auto* const bytes = static_cast<const unsigned char*> (written.getData());
        EXPECT_EQ (std::vector<unsigned char> (bytes, bytes + written.getSize()),
                   StateBlobBytes::of (R"(<BrindleState M11="1" M12="0" M21="0" M22="1"/>)"));
    }

    TEST_F (HostTool, HelpAndVersionSucceedOnTheOutputStream)
    {
        // help2man reads both from the output stream, and stops at a failing exit.
        const auto help = run ({ "--help" });
        ASSERT_EQ (help.exitCode, 0) << help.errors;
        EXPECT_EQ (help.errors, "");
        EXPECT_TRUE (help.output.startsWith ("Usage: brindle-host COMMAND")) << help.output;

        // Each usage line, padded to the descriptions or on a line of its own.
        for (const juce::String usage : { "info LIB",
                                          "render LIB IN.wav OUT.wav [--preset FILE.xml] [--block N]",
                                          "stats FILE.wav",
                                          "--version" })
        {
            const auto line = "\n brindle-host " + usage;
            EXPECT_TRUE (help.output.contains (line + " ") || help.output.contains (line + "\n"))
                << usage << "\n"
                << help.output;
        }

        const auto helpCommand = run ({ "help" });
        EXPECT_EQ (helpCommand.exitCode, 0);
        EXPECT_EQ (helpCommand.output, help.output);

        const auto version = run ({ "--version" });
        EXPECT_EQ (version.exitCode, 0);
        EXPECT_EQ (version.errors, "");
        EXPECT_EQ (version.output, juce::String ("brindle-host ") + BrindleIdentity::versionString + "\n");
    }

    TEST_F (HostTool, EachErrorIsOneLineOnTheErrorStreamWithAFailingExit)
    {
        writeWav ("stereo.wav", noise (2, 100), 16);
        writeWav ("mono.wav", noise (1, 100), 16);
        ASSERT_TRUE (file ("text.xml").replaceWithText ("this is no XML"));
        ASSERT_TRUE (file ("empty.xml").create());
        ASSERT_TRUE (file ("big.xml").replaceWithText (
            "<BrindleState M11=\"" + juce::String::repeatedString ("1", 1 << 20) + "\"/>"));

        struct Case
        {
            juce::StringArray arguments;
            const char* message;
        };

        const juce::String noLibrary = path ("missing.so");
        const Case cases[] = {
            { {},
              "usage: brindle-host "
              "info|render|chunk-get|chunk-set|screenshot|tone|stats|help|--help|--version ..." },
            { { "play", pluginLibrary }, "usage: brindle-host info|render|" },
            { { "info" }, "usage: brindle-host info LIB" },
            { { "info", pluginLibrary, "extra" }, "usage: brindle-host info LIB" },
            { { "render", pluginLibrary, "stereo.wav" },
              "usage: brindle-host render LIB IN.wav OUT.wav [--preset FILE.xml] [--block N]" },
            { { "render", pluginLibrary, "stereo.wav", "out.wav", "--gain", "2" },
              "usage: brindle-host render" },
            { { "render", pluginLibrary, "stereo.wav", "out.wav", "--block" }, "usage: brindle-host render" },
            { { "render", pluginLibrary, "stereo.wav", "out.wav", "--block", "0" },
              "--block needs a whole number from 1 to 65536, not '0'" },
            { { "render", pluginLibrary, "stereo.wav", "out.wav", "--block", "12x" },
              "--block needs a whole number" },
            { { "info", noLibrary }, "cannot find the library " },
            { { "info", path ("text.xml") }, "cannot load " },
            { { "info", noEntryLibrary }, "is not a VST 2.4 plug-in: it has no VSTPluginMain or main" },
            { { "render", pluginLibrary, "mono.wav", "out.wav" },
              "mono.wav has 1 channel(s); the plug-in takes 2" },
            { { "render", pluginLibrary, "missing.wav", "out.wav" }, "cannot find the audio file " },
            { { "render", pluginLibrary, "text.xml", "out.wav" }, "text.xml: not a WAV file" },
            { { "render", pluginLibrary, "stereo.wav", "out.wav", "--preset", "missing.xml" },
              "missing.xml: no such file" },
            { { "render", pluginLibrary, "stereo.wav", "out.wav", "--preset", "text.xml" },
              "text.xml: not XML" },
            { { "render", pluginLibrary, "stereo.wav", "out.wav", "--preset", "empty.xml" },
              "empty.xml: not XML" },
            { { "render", pluginLibrary, "stereo.wav", "out.wav", "--preset", "big.xml" },
              "big.xml: larger than 1 MiB" },
            { { "render", pluginLibrary, "stereo.wav", "no-folder/out.wav" }, "cannot write " },
            { { "chunk-set", pluginLibrary, "missing.bin" }, "cannot read the chunk " },
            { { "screenshot", pluginLibrary }, "usage: brindle-host screenshot LIB OUT.png [--scale F]" },
            { { "screenshot", pluginLibrary, "editor.png", "--scale", "5" },
              "--scale needs a number above 0 and at most 4, not '5'" },
            { { "tone", "t.wav", "--seconds", "-1" }, "--seconds needs a number above 0" },
        };

        for (const auto& c : cases)
        {
            const auto result = run (c.arguments);
            SCOPED_TRACE (c.arguments.joinIntoString (" "));

            EXPECT_NE (result.exitCode, 0);
            EXPECT_EQ (result.output, "");
            EXPECT_TRUE (result.errors.contains (c.message)) << result.errors;
            EXPECT_TRUE (result.errors.endsWith ("\n")
                         && result.errors.indexOfChar ('\n') == result.errors.length() - 1)
                << "one line: " << result.errors;
            EXPECT_FALSE (file ("out.wav").exists());
        }
    }

    TEST_F (HostTool, ToneAndStatsDescribeTheTestSignal)
    {
        // Half a second at 8000 samples a second makes the 4000 frames expected below.
        ASSERT_EQ (run ({ "tone", "tone.wav", "--seconds", "0.5", "--rate", "8000" }).exitCode, 0);

        const auto tone = WavFile::read (file ("tone.wav"));
        ASSERT_EQ (tone.audio.getNumChannels(), 2);
        EXPECT_EQ (tone.audio.getNumSamples(), 4000);
        EXPECT_EQ (tone.sampleRate, 8000.0);
        // The peak has a tolerance, because samples need not fall exactly on the top of the wave.
        // The two channels have different levels, so a swap of them shows.
        EXPECT_NEAR (tone.audio.getMagnitude (0, 0, 4000), 0.5f, 1e-3f);
        EXPECT_NEAR (tone.audio.getMagnitude (1, 0, 4000), 0.25f, 1e-3f);

        const auto stats = run ({ "stats", "tone.wav" });
        ASSERT_EQ (stats.exitCode, 0) << stats.errors;
        EXPECT_TRUE (stats.output.startsWith ("tone.wav: 2 channel(s), 8000 Hz, 4000 frames, 32-bit float\n"))
            << stats.output;
        // The RMS of a sine is its peak divided by the square root of 2: 0.5 gives 0.353553, and
        // 0.25 gives 0.176777.
        EXPECT_TRUE (stats.output.contains ("  channel 1: peak  0.500000   RMS  0.353553\n")) << stats.output;
        EXPECT_TRUE (stats.output.contains ("  channel 2: peak  0.250000   RMS  0.176777\n")) << stats.output;
        // Both channels start at the zero crossing of the wave.
        EXPECT_TRUE (stats.output.contains ("  frame 0:  0.000000  0.000000\n")) << stats.output;
    }

    /** The editor as this process draws it at the scale, from a processor in its initial state. */
    juce::Image editorDrawnHere (float scale)
    {
        // Declared first so that it is destroyed last: the processor and the editor need JUCE's
        // message manager for as long as they live.
        const juce::ScopedJuceInitialiser_GUI gui;
        BrindleAudioProcessor processor;
        const auto holder = EditorHolder::makeFor (processor, scale);
        // The holder already has its scaled size, so the snapshot is taken at 1. Passing the scale
        // here as well would apply it twice, and at 2 the picture would be 1296 wide and not 648.
        return holder->createComponentSnapshot (holder->getLocalBounds(), true, 1.0f);
    }

    // Goes through the pixels of a, so both images have to be the same size; the caller checks
    // that first. A count tells a failure of a few pixels from a picture that is wrong altogether.
    int countDifferentPixels (const juce::Image& a, const juce::Image& b)
    {
        auto count = 0;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                count += a.getPixelAt (x, y).getARGB() != b.getPixelAt (x, y).getARGB() ? 1 : 0;

        return count;
    }

    // The tests read files that other programs were to write: one that is missing, a folder or
    // text reads as no audio for the test to fail on, never as a crash.
    TEST (TestWavFile, WhatIsNoWavFileReadsAsNoChannels)
    {
        const TempFolder temp;
        temp.write ("text.wav", "not a WAV file");
        temp.file ("folder.wav").createDirectory();

        for (const auto* name : { "missing.wav", "text.wav", "folder.wav" })
            EXPECT_EQ (WavFile::read (temp.file (name)).audio.getNumChannels(), 0) << name;
    }

    TEST_F (HostTool, ScreenshotWritesWhatTheEditorShowsOnTheDisplay)
    {
        // Skipped and not failed without a display, so the other tests can still be run on a
        // machine that has none.
        if (std::getenv ("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs an X display";

        const struct
        {
            juce::StringArray options;
            float scale;
            // Width and height of the picture, with its corner at the origin. At scale 2 both
            // double: 324 by 140 becomes 648 by 280.
            juce::Rectangle<int> bounds;
        } rows[] = { { {}, 1.0f, { 324, 140 } }, { { "--scale", "2" }, 2.0f, { 648, 280 } } };

        for (const auto& row : rows)
        {
            SCOPED_TRACE (row.scale);
            juce::StringArray arguments{ "screenshot", pluginLibrary, "editor.png" };
            arguments.addArray (row.options);
            const auto result = run (arguments);
            ASSERT_EQ (result.exitCode, 0) << result.errors;
            EXPECT_EQ (result.output, "wrote " + path ("editor.png") + "\n");

            const auto shot = juce::ImageFileFormat::loadFrom (file ("editor.png"));
            ASSERT_TRUE (shot.isValid());
            // Both rows write to the same name. The different sizes show that the second run
            // really replaced the picture of the first.
            EXPECT_EQ (shot.getBounds(), row.bounds);
            const auto expected = editorDrawnHere (row.scale);
            ASSERT_EQ (shot.getBounds(), expected.getBounds());
            EXPECT_EQ (countDifferentPixels (shot, expected), 0);
        }

        // The tool does not create missing folders, so this path can only fail when the picture is
        // written.
        const auto unwritable = run ({ "screenshot", pluginLibrary, "no-folder/editor.png" });
        EXPECT_NE (unwritable.exitCode, 0);
        EXPECT_TRUE (unwritable.errors.startsWith ("cannot write ")) << unwritable.errors;
    }
} // namespace
