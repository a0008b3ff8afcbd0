#include "tests/AudacityScriptPipe.h"
#include "tests/BackgroundProcess.h"
#include "tests/BoundedRun.h"
#include "tests/InstalledProgram.h"
#include "tests/Lv2ToolTarget.h"
#include "tests/ScopedEnvironmentVariable.h"
#include "tests/ScopedHome.h"
#include "tests/StereoWav.h"
#include "tests/TempFolder.h"
#include "tests/WavFile.h"

#include <gtest/gtest.h>
#include <lilv/lilv.h>

#include <chrono>
#include <thread>

namespace
{
    using std::chrono::seconds;

    const juce::File scriptModule ("/usr/lib/audacity/modules/mod-script-pipe.so");
    constexpr double sampleRate = 44100.0;
    constexpr double identity[2][2] = { { 1.0, 0.0 }, { 0.0, 1.0 } };

    /** The plug-in's name as LV2 hosts read it, which Audacity gives its effect. */
    juce::String pluginName()
    {
        auto* const world = lilv_world_new();
        lilv_world_load_all (world);
        auto* const uri = lilv_new_uri (world, Lv2ToolTarget::uri().toRawUTF8());
        const auto* plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world), uri);
        auto* const name = plugin != nullptr ? lilv_plugin_get_name (plugin) : nullptr;
        const juce::String text = name != nullptr ? lilv_node_as_string (name) : "";
        lilv_node_free (name);
        lilv_node_free (uri);
        lilv_world_free (world);
        return text;
    }

    /** Audacity's settings in the private home: the scripting module enabled or not (the date
        must be the module file's, or Audacity asks again), no welcome dialog, no dither on
        export, its temporary files in the home. */
    void writeSettings (const std::filesystem::path& home, bool scripting)
    {
        const juce::File folder ((home / ".config" / "audacity").string());
        const auto temp = folder.getChildFile ("temp");
        temp.deleteRecursively();
        temp.createDirectory();
        const auto moduleDate = scriptModule.getLastModificationTime().formatted ("%Y-%m-%dT%H:%M:%S");
        folder.getChildFile ("audacity.cfg")
            .replaceWithText ("PrefsVersion=1.1.1r1\n[Version]\nMajor=3\nMinor=2\nMicro=4\n"
                              "[GUI]\nShowSplashScreen=0\n"
                              "[Module]\nmod-script-pipe="
                              + juce::String (scripting ? 1 : 0) + "\n[ModulePath]\nmod-script-pipe="
                              + scriptModule.getFullPathName() + "\n[ModuleDateTime]\nmod-script-pipe="
                              + moduleDate + "\n[Directories]\nTempDir=" + temp.getFullPathName()
                              + "\n[Quality]\nDitherAlgorithmChoice=None\nHQDitherAlgorithmChoice=None\n");
    }

    /** What Audacity's plug-in registry holds about the plug-in: its section's lines. */
    juce::String registryEntry (const std::filesystem::path& home)
    {
        const auto lines = juce::StringArray::fromLines (
            juce::File ((home / ".config" / "audacity" / "pluginregistry.cfg").string()).loadFileAsString());
        const auto start = lines.indexOf ("Path=" + Lv2ToolTarget::uri());
        juce::StringArray entry;

        for (int i = start; start >= 0 && i < lines.size() && !lines[i].startsWithChar ('['); ++i)
            entry.add (lines[i]);

        return entry.joinIntoString (" ");
    }

    /** The command ID of the effect of that name in GetInfo's brief list of commands, where
        each line is the ID and the name in quotes, then more. */
    juce::String commandId (const juce::String& commands, const juce::String& name)
    {
        for (const auto& line : juce::StringArray::fromLines (commands))
        {
            juce::StringArray fields;
            fields.addTokens (line, " ", "\"");
            fields.removeEmptyStrings();

            if (fields.size() > 1 && fields[1].unquoted() == name)
                return fields[0].unquoted();
        }

        return {};
    }

    bool waitUntil (const std::function<bool()>& condition, seconds timeout)
    {
        const auto end = std::chrono::steady_clock::now() + timeout;

        while (!condition())
        {
            if (std::chrono::steady_clock::now() > end)
                return false;

            std::this_thread::sleep_for (std::chrono::milliseconds (100));
        }

        return true;
    }

    /** The plug-in folders Audacity searches, as its variables name them: none for VST 2.4,
        LADSPA and Vamp, and for LV2 Brindle.lv2 with the specifications, so that the plug-ins
        installed on the machine stay out of its way: one that fails Audacity's check opens a
        modal dialog, which takes every scripted command and does nothing. Audacity appends the
        system's LV2 folders to LV2_PATH, and its VST3 folders cannot be named; what it finds there
        the first run registers, failures included, so the scripted run has nothing left to
        check. */
    class OwnPluginFolders
    {
    public:
        explicit OwnPluginFolders (const TempFolder& temp)
            : none (makeFolder (temp.file ("no-plugins")))
            , lv2 ("LV2_PATH", Lv2ToolTarget::lv2PathIn (temp).toRawUTF8())
            , vst ("VST_PATH", none.c_str())
            , ladspa ("LADSPA_PATH", none.c_str())
            , vamp ("VAMP_PATH", none.c_str())
        {
        }

    private:
        static std::string makeFolder (const juce::File& folder)
        {
            folder.createDirectory();
            return folder.getFullPathName().toStdString();
        }

        const std::string none;
        const ScopedEnvironmentVariable lv2, vst, ladspa, vamp;
    };

    juce::String sharedPipesMessage (const juce::String& others)
    {
        return "another Audacity of this user (process " + others
               + ") shares the script pipes in /tmp, so its answers could not be told from this one's";
    }

    // Audacity checks new plug-ins in copies of itself, each of which loads the scripting module
    // and makes the pipes anew. So a first run without scripting registers the plug-in, and the
    // second, which finds nothing new, is scripted.
    TEST (Audacity, ListsThePluginAndRunsAStereoTrackThroughItUnchanged)
    {
        SKIP_IF_OTHER_PROGRAMS_CANNOT_LOAD_THIS_BUILD();

        if (!isInstalled ("audacity") || !scriptModule.existsAsFile())
            GTEST_SKIP() << "Audacity with mod-script-pipe (audacity) is not installed";

        if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
            GTEST_SKIP() << "needs an X display";

        // Every wait below has its deadline; this ends a run that still hangs, and Audacity with it.
        const BoundedRun watchdog ("Audacity", 420);

        // Another Audacity of this user would answer on the same pipes; the same test in a run
        // beside this one soon ends.
        juce::String others;

        if (!waitUntil ([&] { return (others = AudacityScriptPipe::otherAudacities (-1)).isEmpty(); },
                        seconds (60)))
            GTEST_SKIP() << sharedPipesMessage (others);

        const ScopedHome home;
        const TempFolder temp;
        const OwnPluginFolders folders (temp);
        const auto name = pluginName();
        ASSERT_TRUE (name.isNotEmpty()) << Lv2ToolTarget::uri() << " is not on LV2_PATH";

        writeSettings (home.path(), false);
        {
            BackgroundProcess registering ({ "audacity" }, temp.file ("registering.log"));
            ASSERT_TRUE (
                waitUntil ([&] { return registryEntry (home.path()).contains ("Valid="); }, seconds (120)))
                << registering.output();
        }

        writeSettings (home.path(), true);
        BackgroundProcess audacity ({ "audacity" }, temp.file ("audacity.log"));

        // While it starts, Audacity may make its pipes anew and leave a client on the old ones
        // unanswered; so the first command is sent again on new pipes until one answers.
        std::unique_ptr<AudacityScriptPipe> pipe;
        juce::String commands;
        waitUntil (
            [&]
            {
                pipe = std::make_unique<AudacityScriptPipe> (seconds (5));
                commands = pipe->send ("GetInfo: Type=Commands Format=Brief", seconds (5));
                return pipe->lastSucceeded() || !audacity.isRunning();
            },
            seconds (60));
        const auto id = commandId (commands, name);

        if (others = AudacityScriptPipe::otherAudacities (audacity.processId()); others.isNotEmpty())
            GTEST_SKIP() << sharedPipesMessage (others);

        ASSERT_TRUE (id.isNotEmpty())
            << "Audacity lists no effect " << name << " (" << (commands.isEmpty() ? "no answer" : "an answer")
            << "); its registry holds: " << registryEntry (home.path());

        const auto input = StereoWav::signal (22050, sampleRate);
        const auto in = temp.file ("in.wav"), out = temp.file ("out.wav");
        ASSERT_TRUE (WavFile::write (in, input, sampleRate, 16));

        // 16 bits in and out, no dither: samples come back as they were, or a step away where
        // the effect's float rounding crossed a step, unless the effect changed them.
        juce::String refused;

        for (const auto& command : { "Import2: Filename=\"" + in.getFullPathName() + "\"",
                                     juce::String ("SelectAll:"),
                                     id + ":",
                                     "Export2: Filename=\"" + out.getFullPathName() + "\" NumChannels=2" })
        {
            const auto answer = pipe->send (command, seconds (30));

            if (!pipe->lastSucceeded() && refused.isEmpty())
                refused = command + ": " + answer;
        }

        if (others = AudacityScriptPipe::otherAudacities (audacity.processId()); others.isNotEmpty())
            GTEST_SKIP() << sharedPipesMessage (others);

        ASSERT_TRUE (refused.isEmpty()) << refused;
        WavFile::Contents output;
        ASSERT_TRUE (waitUntil (
            [&]
            {
                output = WavFile::read (out);
                return output.audio.getNumSamples() == input.getNumSamples();
            },
            seconds (30)))
            << "Audacity wrote no WAV file of " << input.getNumSamples() << " frames to "
            << out.getFullPathName() << " (it holds " << output.audio.getNumChannels() << " channels of "
            << output.audio.getNumSamples() << " frames); its output:\n"
            << audacity.output();
        EXPECT_LE (StereoWav::largestError (WavFile::read (in).audio, output.audio, identity), 1.0 / 32768.0);
    }
} // namespace
