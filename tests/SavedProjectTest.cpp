#include "core/BrindleIdentity.h"
#include "hosts/Lv2TestHost.h"
#include "tests/ChildRun.h"
#include "tests/InstalledProgram.h"
#include "tests/Lv2Audio.h"
#include "tests/Lv2Bundle.h"
#include "tests/StereoWav.h"
#include "tests/TempFolder.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <functional>

namespace
{
    const std::string pluginUri = BrindleIdentity::lv2Uri;
    const std::string stateKey = BrindleIdentity::lv2StateKey;
    const juce::File fixtures (BRINDLE_TEST_FIXTURES);
    constexpr double sampleRate = 48000.0;
    constexpr uint32_t blockSize = 512;

    /** The state of a project saved by a host, and how that host hands it to the plug-in. */
    struct SavedProject
    {
        const char* host;
        const char* file;
        std::function<bool (Lv2TestHost&, const juce::File&)> restore;
        double m[2][2];
    };

    // Ardour keeps each LV2 state as Turtle in the session's plugins folder and restores it
    // through lilv.
    bool restoreLikeArdour (Lv2TestHost& host, const juce::File& stateFile)
    {
        return host.restoreStateFile (stateFile.getFullPathName().toStdString());
    }

    // Carla keeps the state's properties as CustomData in its project and hands each value to
    // the plug-in's state interface.
    bool restoreLikeCarla (Lv2TestHost& host, const juce::File& project)
    {
        const auto xml = juce::parseXML (project);

        if (xml == nullptr)
            return false;

        std::vector<Lv2TestHost::StateProperty> state;

        for (const auto* plugin : xml->getChildWithTagNameIterator ("Plugin"))
            if (const auto* data = plugin->getChildByName ("Data"))
                for (const auto* custom : data->getChildWithTagNameIterator ("CustomData"))
                {
                    const auto value = custom->getChildElementAllSubText ("Value", {}).trim();
                    state.push_back ({ custom->getChildElementAllSubText ("Key", {}).toStdString(),
                                       custom->getChildElementAllSubText ("Type", {}).toStdString(),
                                       std::string (value.toRawUTF8(), value.getNumBytesAsUTF8() + 1) });
                }

        return !state.empty() && host.restoreState (state);
    }

    /** The element in a state string: JUCE's base64 text of the blob, whose text follows the
        magic number and the length. */
    std::unique_ptr<juce::XmlElement> xmlOf (const std::string& stateString)
    {
        const auto blob = Lv2TestHost::decodeJuceBase64 (stateString);

        if (blob.size() <= 8)
            return {};

        const auto length = juce::ByteOrder::littleEndianInt (blob.data() + 4);
        const auto* text = reinterpret_cast<const char*> (blob.data() + 8);
        return juce::parseXML (
            juce::String::fromUTF8 (text, (int) std::min<size_t> (length, blob.size() - 8)));
    }

    /** The BrindleState element inside the state the plug-in saves now. */
    std::unique_ptr<juce::XmlElement> savedStateXml (Lv2TestHost& host)
    {
        for (const auto& property : host.saveState())
            if (property.key == stateKey)
                return xmlOf (property.value);

        return {};
    }

    void expectCoefficients (const juce::XmlElement* xml, const double (&m)[2][2])
    {
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (xml->getTagName(), "BrindleState");
        const char* names[2][2] = { { "M11", "M12" }, { "M21", "M22" } };

        for (int o = 0; o < 2; ++o)
            for (int i = 0; i < 2; ++i)
                EXPECT_DOUBLE_EQ (xml->getDoubleAttribute (names[o][i], HUGE_VAL), m[o][i]) << names[o][i];
    }

    class SavedProjects : public ::testing::Test
    {
    protected:
        static void SetUpTestSuite() { Lv2Bundle::putOnLv2Path(); }
    };

    TEST_F (SavedProjects, RestoreTheirCoefficientsInThePlugin)
    {
        const SavedProject projects[] = {
            { "Ardour 7",
              "ardour-session/plugins/191/state1/state.ttl",
              restoreLikeArdour,
              { { 0.25, -1.5 }, { 2.0, 0.001 } } },
            { "Carla", "carla/brindle.carxp", restoreLikeCarla, { { -0.75, 3.0 }, { 0.125, -2.5 } } },
        };
        const auto input = StereoWav::signal (4096, sampleRate);

        for (const auto& project : projects)
        {
            SCOPED_TRACE (project.host);
            Lv2TestHost host (pluginUri, sampleRate, blockSize);
            ASSERT_TRUE (host.isLoaded()) << host.getError();
            ASSERT_TRUE (project.restore (host, fixtures.getChildFile (project.file)));

            expectCoefficients (savedStateXml (host).get(), project.m);
            EXPECT_LT (StereoWav::largestError (input, processedBy (host, input, (int) blockSize), project.m),
                       1e-6);
        }
    }

    /** The state string in a state.ttl that Ardour wrote. */
    std::string stateStringIn (const juce::File& stateFile)
    {
        return stateFile.loadFileAsString()
            .fromFirstOccurrenceOf (":StateString> \"", false, false)
            .upToFirstOccurrenceOf ("\"", false, false)
            .toStdString();
    }

    // Ardour restores the session's state into the plug-in and, saving, asks the plug-in for its
    // state again: it keeps the old state folder if the two are equal and writes a new one if not.
    /** ardour7-lua running the script in a home and configuration of its own, with more of the
        environment as given: Ardour keeps its settings and caches where XDG_* name them. */
    ChildRun runArdourLua (const juce::File& script,
                           const juce::String& home,
                           const juce::StringArray& environment = {})
    {
        juce::StringArray command{ "env",
                                   "HOME=" + home,
                                   "XDG_CONFIG_HOME=" + home + "/.config",
                                   "XDG_CACHE_HOME=" + home + "/.cache",
                                   "XDG_DATA_HOME=" + home + "/.local/share" };
        command.addArray (environment);
        command.addArray ({ "ardour7-lua", script.getFullPathName() });
        return ChildRun::of (command, true, 120000);
    }

    /** Brindle.lv2's processor in an Ardour session document; null if no route holds one. */
    const juce::XmlElement* brindleProcessorIn (const juce::XmlElement& session)
    {
        const juce::XmlElement* processor = nullptr;

        if (const auto* routes = session.getChildByName ("Routes"))
            for (auto* route : routes->getChildWithTagNameIterator ("Route"))
                for (auto* p : route->getChildWithTagNameIterator ("Processor"))
                    if (p->getStringAttribute ("unique-id") == juce::String (pluginUri))
                        processor = p;

        return processor;
    }

    /** The state.ttl Ardour wrote for the processor, in the session's folder. */
    juce::File lv2StateFileOf (const juce::File& session,
                               const juce::XmlElement& processor,
                               const juce::XmlElement& lv2)
    {
        return session.getChildFile ("plugins")
            .getChildFile (processor.getStringAttribute ("id"))
            .getChildFile (lv2.getStringAttribute ("state-dir"))
            .getChildFile ("state.ttl");
    }

    // Either way the session then names the folder that holds what the plug-in saved.
    TEST_F (SavedProjects, ArdourLoadsTheSessionAndSavesTheSameCoefficients)
    {
        SKIP_IF_OTHER_PROGRAMS_CANNOT_LOAD_THIS_BUILD();

        if (!isInstalled ("ardour7-lua"))
            GTEST_SKIP() << "ardour7-lua (ardour) is not installed";

        const TempFolder temp;
        const auto session = temp.file ("session");
        ASSERT_TRUE (fixtures.getChildFile ("ardour-session").copyDirectoryTo (session));
        const auto script = temp.write ("resave.lua",
                                        "assert (load_session (\"" + session.getFullPathName()
                                            + "\", \"brindle-session\"))\n"
                                              "Session:save_state (\"\", false, false, false, false, false)\n"
                                              "close_session ()\n");
        const auto run = runArdourLua (script, temp.file ("home").getFullPathName());
        ASSERT_EQ (run.exitCode, 0) << run.output;

        const auto xml = juce::parseXML (session.getChildFile ("brindle-session.ardour"));
        ASSERT_NE (xml, nullptr);
        const auto* processor = brindleProcessorIn (*xml);
        ASSERT_NE (processor, nullptr) << run.output;
        const auto* lv2 = processor->getChildByName ("lv2");
        ASSERT_NE (lv2, nullptr);
        expectCoefficients (xmlOf (stateStringIn (lv2StateFileOf (session, *processor, *lv2))).get(),
                            { { 0.25, -1.5 }, { 2.0, 0.001 } });
    }

    // Ardour lists an LV2 plug-in's presets from its bundle through lilv and restores one into
    // the plug-in; the session it saves then holds the state the plug-in gives back.
    TEST_F (SavedProjects, ArdourListsTheFactoryPresetsAndLoadsSwap)
    {
        SKIP_IF_OTHER_PROGRAMS_CANNOT_LOAD_THIS_BUILD();

        if (!isInstalled ("ardour7-lua"))
            GTEST_SKIP() << "ardour7-lua (ardour) is not installed";

        juce::StringArray labels;

        for (const auto& entry : juce::StringArray::fromTokens (BRINDLE_FACTORY_PRESET_TABLE, "|", ""))
            labels.add (entry.fromFirstOccurrenceOf ("=", false, false));

        ASSERT_EQ (labels.size(), 10) << BRINDLE_FACTORY_PRESET_TABLE;
        labels.sort (false);

        const TempFolder temp;
        const auto home = temp.file ("home"), session = temp.file ("session");
        ASSERT_TRUE (home.createDirectory());
        const auto script = temp.write (
            "presets.lua",
            "assert (create_session (\"" + session.getFullPathName()
                + "\", \"presets\", 48000))\n"
                  "local track = Session:new_audio_track (2, 2, nil, 1, \"t\", "
                  "ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true):front ()\n"
                  "local p = ARDOUR.LuaAPI.new_plugin (Session, \""
                + juce::String (pluginUri)
                + "\", ARDOUR.PluginType.LV2, \"\")\n"
                  "assert (not p:isnil (), \"Ardour found no Brindle.lv2\")\n"
                  "assert (track:add_processor_by_index (p, 0, nil, true))\n"
                  "local plugin = p:to_insert ():plugin (0)\n"
                  "for r in plugin:get_info ():get_presets (false):iter () do\n"
                  "  print (\"preset\\t\" .. r.label .. \"\\t\" .. r.uri)\n"
                  "end\n"
                  "assert (plugin:load_preset (plugin:preset_by_label (\"Swap\")), \"Swap did not load\")\n"
                  "Session:save_state (\"\", false, false, false, false, false)\n"
                  "close_session ()\n");
        // A home and configuration of its own, and the build's bundle the only LV2 plug-in.
        const auto run =
            runArdourLua (script,
                          home.getFullPathName(),
                          { "LV2_PATH=" + Lv2Bundle::folder.getParentDirectory().getFullPathName() });
        ASSERT_EQ (run.exitCode, 0) << run.output;

        juce::StringArray listed;

        for (const auto& line : run.lines())
            if (line.startsWith ("preset\t"))
            {
                const auto fields = juce::StringArray::fromTokens (line, "\t", "");
                ASSERT_EQ (fields.size(), 3) << line;
                EXPECT_TRUE (fields[2].startsWith (juce::String (pluginUri) + "/presets#")) << line;
                listed.add (fields[1]);
            }

        listed.sort (false);
        EXPECT_EQ (listed, labels) << run.output;

        const auto xml = juce::parseXML (session.getChildFile ("presets.ardour"));
        ASSERT_NE (xml, nullptr) << run.output;
        const auto* processor = brindleProcessorIn (*xml);
        ASSERT_NE (processor, nullptr) << run.output;
        const auto* lv2 = processor->getChildByName ("lv2");
        ASSERT_NE (lv2, nullptr);
        EXPECT_EQ (lv2->getStringAttribute ("last-preset-uri"), juce::String (pluginUri) + "/presets#swap");
        expectCoefficients (xmlOf (stateStringIn (lv2StateFileOf (session, *processor, *lv2))).get(),
                            { { 0.0, 1.0 }, { 1.0, 0.0 } });
    }
} // namespace
