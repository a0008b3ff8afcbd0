#include "tests/BackgroundProcess.h"
#include "tests/BoundedRun.h"
#include "tests/ChildRun.h"
#include "tests/InstalledProgram.h"
#include "tests/Lv2ToolTarget.h"
#include "tests/StereoWav.h"
#include "tests/TempFolder.h"
#include "tests/WavFile.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <chrono>
#include <thread>

namespace
{
    const juce::File fixtures (BRINDLE_TEST_FIXTURES);
    const juce::File factoryPresets (BRINDLE_FACTORY_PRESETS);
    const juce::String jalvClient = "brindle-jalv", sourceClient = "brindle-source";

    ChildRun run (const juce::StringArray& command) { return ChildRun::of (command, true, 30000); }

    /** The audio ports of a JACK client, inputs and outputs apart, in the order it made them. */
    struct AudioPorts
    {
        juce::StringArray inputs, outputs;
    };

    AudioPorts audioPortsOf (const juce::String& client)
    {
        // jack_lsp -p -t: each port's name, then its properties and its type, indented.
        AudioPorts ports;
        juce::String name, properties;

        for (const auto& line : run ({ "jack_lsp", "-p", "-t", client + ":" }).lines())
        {
            // A line without a leading tab names the next port, and the indented lines after it
            // belong to that port. The type line files the port, so the properties line has to
            // come before it: "properties: input" followed by a type with "audio" in it adds the
            // name to the inputs. MIDI ports fall through, as their type has no "audio".
            if (!line.startsWithChar ('\t'))
                name = line.trim();
            else if (line.contains ("properties:"))
                properties = line;
            else if (line.contains ("audio") && name.startsWith (client + ":"))
                (properties.contains ("input") ? ports.inputs : ports.outputs).add (name);
        }

        return ports;
    }

    // Polls up to 100 times with a 100 ms pause, so for ten seconds plus the time jack_lsp takes,
    // and gives up early once the process has ended. A timeout and an ended process both give
    // empty lists, which the caller's size assertions turn into a failure with the process's log.
    AudioPorts waitForAudioPorts (const juce::String& client, BackgroundProcess& process)
    {
        for (int i = 0; i < 100 && process.isRunning(); ++i)
        {
            const auto ports = audioPortsOf (client);

            if (ports.outputs.size() >= 2)
                return ports;

            std::this_thread::sleep_for (std::chrono::milliseconds (100));
        }

        return {};
    }

    /** A JACK server of its own on the dummy driver, which this process and its children talk to
        alone: clients find it through JACK_DEFAULT_SERVER and start no other. Without real-time
        scheduling, which a user may not be allowed. */
    struct DummyJack
    {
        explicit DummyJack (const TempFolder& temp)
            : name ("brindle-test-" + juce::String (juce::Time::currentTimeMillis()))
            , server ({ "jackd", "--no-realtime", "-n", name, "-d", "dummy", "-r", "48000", "-p", "256" },
                      temp.file ("jackd.log"))
        {
            ::setenv ("JACK_DEFAULT_SERVER", name.toRawUTF8(), 1);
            ::setenv ("JACK_NO_START_SERVER", "1", 1);
            // jack_wait -w returns once the server answers, or gives up after the 10 seconds of
            // -t. It finds the server through the variables set just above, so it has to run after
            // them.
            ready = run ({ "jack_wait", "-w", "-t", "10" }).exitCode == 0;
        }

        // Declared before the server, because members are initialised in this order and the
        // server's command line uses the name.
        const juce::String name;
        BackgroundProcess server;
        bool ready = false;
    };

    /** A state folder as jalv -l reads it, holding the preset file's state as Brindle.lv2 keeps
        it: one string property, the state blob in JUCE's base64 text. */
    juce::File stateFolderOf (const TempFolder& temp, const juce::File& preset)
    {
        juce::MemoryBlock blob;
        // The XML is dereferenced without a check, so the preset must be an existing, well-formed
        // file. MemoryBlock's base64 text is JUCE's own form, the byte count and a dot before the
        // data, and not the standard encoding.
        juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (preset), blob);
        const auto uri = Lv2ToolTarget::uri();
        const auto folder = temp.file ("state");
        folder.createDirectory();
        folder.getChildFile ("state.ttl")
            .replaceWithText ("@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
                              "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
                              "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n\n"
                              "<>\n\ta pset:Preset ;\n\tlv2:appliesTo <"
                              + uri + "> ;\n\tstate:state [\n\t\t<" + uri + ":StateString> \""
                              + blob.toBase64Encoding() + "\"\n\t] .\n");
        return folder;
    }

    /** A state jalv starts the plug-in in, and the matrix the recording must show. */
    struct StateCase
    {
        juce::String name;
        juce::StringArray jalvCommand;
        double m[2][2];
    };

    /** Console jalv, loading a state folder (-l). */
    juce::StringArray jalvLoading (const juce::File& folder)
    {
        return { "jalv", "-x", "-n", jalvClient, "-l", folder.getFullPathName(), Lv2ToolTarget::uri() };
    }

    /** jalv.gtk3, whose -p takes a preset's URI (console jalv has no such option), with its
        generic UI: a window of no controls, since the plug-in has none. */
    juce::StringArray jalvWithPreset (const juce::String& presetUri)
    {
        return { "jalv.gtk3", "-x", "--jack-name", jalvClient, "-g", "-p", presetUri, Lv2ToolTarget::uri() };
    }

    std::vector<StateCase> stateCases (const TempFolder& temp)
    {
        const auto swapState = Lv2ToolTarget::fromEnvironment ("BRINDLE_LV2_TOOLS_SWAP_STATE", {});

        if (!Lv2ToolTarget::isBrindle())
            return swapState.isEmpty() ? std::vector<StateCase>()
                                       : std::vector<StateCase>{ { "swap",
                                                                   jalvLoading (juce::File (swapState)),
                                                                   { { 0.0, 1.0 }, { 1.0, 0.0 } } } };

        std::vector<StateCase> cases{
            { "swap preset file",
              jalvLoading (stateFolderOf (temp, factoryPresets.getChildFile ("swap.xml"))),
              { { 0.0, 1.0 }, { 1.0, 0.0 } } },
            { "Ardour's saved state",
              jalvLoading (fixtures.getChildFile ("ardour-session/plugins/191/state1")),
              { { 0.25, -1.5 }, { 2.0, 0.001 } } }
        };

        // The bundle's own factory preset, by its URI, as a host's preset menu loads it.
        if (std::getenv ("DISPLAY") != nullptr && isInstalled ("jalv.gtk3"))
            cases.push_back ({ "the bundle's Mono preset",
                               jalvWithPreset (Lv2ToolTarget::uri() + "/presets#mono"),
                               { { 0.5, 0.5 }, { 0.5, 0.5 } } });

        return cases;
    }

    // A sine source feeds jalv, and jack_rec records both in the same cycles: the file's first
    // two channels are the input, the last two the output.
    TEST (Jalv, RunsThePluginInTheStateItLoads)
    {
        SKIP_IF_OTHER_PROGRAMS_CANNOT_LOAD_THIS_BUILD();

        for (const auto* program : { "jalv", "jackd", "jack_rec", "jack_simple_client" })
            if (!isInstalled (program))
                GTEST_SKIP() << program << " (jalv, jackd2) is not installed";

        const BoundedRun watchdog ("jalv", 120);
        const TempFolder temp;
        ::setenv ("LV2_PATH", Lv2ToolTarget::lv2PathIn (temp).toRawUTF8(), 1);
        DummyJack jack (temp);
        ASSERT_TRUE (jack.ready) << jack.server.output();

        BackgroundProcess source ({ "jack_simple_client", sourceClient }, temp.file ("source.log"));
        const auto sourcePorts = waitForAudioPorts (sourceClient, source);
        ASSERT_EQ (sourcePorts.outputs.size(), 2) << source.output();

        const auto states = stateCases (temp);
        ASSERT_FALSE (states.empty())
            << "BRINDLE_LV2_TOOLS_SWAP_STATE names no state folder for " << Lv2ToolTarget::uri();

        for (const auto& state : states)
        {
            SCOPED_TRACE (state.name);
            BackgroundProcess jalv (state.jalvCommand, temp.file ("jalv.log"));
            const auto ports = waitForAudioPorts (jalvClient, jalv);
            ASSERT_EQ (ports.inputs.size(), 2) << jalv.output();
            ASSERT_EQ (ports.outputs.size(), 2) << jalv.output();

            for (int c = 0; c < 2; ++c)
                ASSERT_EQ (run ({ "jack_connect", sourcePorts.outputs[c], ports.inputs[c] }).exitCode, 0);

            const auto recording = temp.file ("recording.wav");
            juce::StringArray record{ "jack_rec", "-f", recording.getFullPathName(), "-d", "1", "-b", "32" };
            record.addArray (sourcePorts.outputs);
            record.addArray (ports.outputs);
            const auto recorded = run (record);
            ASSERT_EQ (recorded.exitCode, 0) << recorded.output;

            // jalv names the plug-in it ran when it ends, and says so when it cannot load the state.
            jalv.stop();
            EXPECT_TRUE (jalv.output().contains ("Plugin:       " + Lv2ToolTarget::uri())) << jalv.output();
            EXPECT_FALSE (jalv.output().contains ("Failed to load state")) << jalv.output();

            auto audio = WavFile::read (recording).audio;
            ASSERT_EQ (audio.getNumChannels(), 4);
            const juce::AudioBuffer<float> input (audio.getArrayOfWritePointers(), 2, audio.getNumSamples());
            const juce::AudioBuffer<float> output (audio.getArrayOfWritePointers() + 2,
                                                   2,
                                                   audio.getNumSamples());
            EXPECT_GT (input.getMagnitude (0, 0, input.getNumSamples()), 0.1f);
            EXPECT_GT (input.getMagnitude (1, 0, input.getNumSamples()), 0.1f);
            EXPECT_LT (StereoWav::largestError (input, output, state.m), 1e-6);
        }
    }
} // namespace
