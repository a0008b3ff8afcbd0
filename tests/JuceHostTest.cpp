/*
 * Loads the built VST2 library and VST3 bundle through JUCE's hosting classes and checks what a
 * host would see: identity, channel counts, version, sound, saved state and editor window. Free
 * helpers describe a plug-in file, create an instance and run one block through it; the two
 * fixtures bind them to one format and one binary each. Audio checks send repeatable noise through
 * matrices of zeros and ones, so outputs can be compared with inputs exactly. State checks pass a
 * blob into one instance, save it as the host would and restore it in a second. The VST2 chunk
 * also serves as the reference for the VST3 state.
 */
#include "core/BrindleIdentity.h"
#include "formats/vst2/VstInterface.h"
#include "tests/StateBlobBytes.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace
{
    const juce::String pluginLibrary = BRINDLE_PLUGIN_PATH;
    const juce::String vst3Bundle = BRINDLE_VST3_BUNDLE;

    // The MemoryBlock copies the bytes, so the result does not depend on the local that held them.
    juce::MemoryBlock blobOf (const juce::String& stateText)
    {
        const auto bytes = StateBlobBytes::of (stateText.toStdString());
        return { bytes.data(), bytes.size() };
    }

    // The fixed seed gives the same samples on every call, in the range from -0.5 up to but not
    // including 0.5. One generator runs on from the first channel to the second, so the two differ
    // and a swap of channels can be told from a plain pass.
    juce::AudioBuffer<float> noise (int numSamples)
    {
        juce::Random random (7);
        juce::AudioBuffer<float> audio (2, numSamples);

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < numSamples; ++i)
                audio.setSample (c, i, random.nextFloat() - 0.5f);

        return audio;
    }

    // Copies a channel into a vector so that EXPECT_EQ compares length and each sample, with no
    // tolerance. That suits matrices of zeros and ones only; other factors could bring rounding.
    std::vector<float> channel (const juce::AudioBuffer<float>& audio, int c)
    {
        return { audio.getReadPointer (c), audio.getReadPointer (c) + audio.getNumSamples() };
    }

    constexpr int blockSize = 512;

    // Expects exactly one plug-in in the file. With none it records a failure and returns an empty
    // description instead of reading past the array; the copy is needed because the array deletes
    // its elements on return.
    juce::PluginDescription describe (juce::AudioPluginFormat& format, const juce::String& file)
    {
        juce::OwnedArray<juce::PluginDescription> types;
        format.findAllTypesForFile (types, file);
        EXPECT_EQ (types.size(), 1);
        return types.isEmpty() ? juce::PluginDescription() : *types[0];
    }

    // Returns null when loading fails, after recording the host's error text, so a caller must
    // check the pointer before using it.
    std::unique_ptr<juce::AudioPluginInstance> createInstance (juce::AudioPluginFormat& format,
                                                               const juce::String& file)
    {
        juce::String error;
        auto instance =
            format.createInstanceFromDescription (describe (format, file), 44100.0, blockSize, error);
        EXPECT_NE (instance, nullptr) << error;
        return instance;
    }

    /** One block through the instance; the output. */
    juce::AudioBuffer<float> process (juce::AudioPluginInstance& instance,
                                      const juce::AudioBuffer<float>& input)
    {
        // The plug-in works in place, so the input is copied first and stays available for
        // comparison. The rate and block size match those given at creation, and the input must
        // not hold more than blockSize samples, the most that prepareToPlay announces.
        juce::AudioBuffer<float> buffer (input);
        juce::MidiBuffer midi;
        instance.prepareToPlay (44100.0, blockSize);
        instance.processBlock (buffer, midi);
        instance.releaseResources();
        return buffer;
    }

    /** JUCE's VST host on the message thread, which the test main makes of the test thread. */
    class JuceHost : public ::testing::Test
    {
    protected:
        // The leading :: is needed here and below: inside the class the member's name hides the
        // free function of the same name.
        juce::PluginDescription describe() { return ::describe (format, pluginLibrary); }

        std::unique_ptr<juce::AudioPluginInstance> createInstance()
        {
            return ::createInstance (format, pluginLibrary);
        }

        juce::VSTPluginFormat format;
    };

    TEST_F (JuceHost, ReadsTheIdentityAndTheChannelCounts)
    {
        const auto description = describe();

        EXPECT_EQ (description.name, "Brindle") << "the library's file name";
        EXPECT_EQ (description.descriptiveName, "Brindle");
        EXPECT_EQ (description.manufacturerName, "Kestrel");
        EXPECT_EQ (description.pluginFormatName, "VST");
        EXPECT_EQ (description.uniqueId, 0x42726e64);
        EXPECT_EQ (description.numInputChannels, 2);
        EXPECT_EQ (description.numOutputChannels, 2);
        EXPECT_FALSE (description.isInstrument);
    }

    TEST_F (JuceHost, ProcessesABlockThroughTheIdentityMatrix)
    {
        const auto instance = createInstance();
        ASSERT_NE (instance, nullptr);

        EXPECT_EQ (instance->getName(), "Brindle");
        EXPECT_EQ (instance->getTotalNumInputChannels(), 2);
        EXPECT_EQ (instance->getTotalNumOutputChannels(), 2);
        EXPECT_TRUE (instance->hasEditor());

        const auto input = noise (blockSize);
        const auto output = process (*instance, input);

        // No state has been set, so this also pins the default of a new instance: each channel
        // comes out unchanged.
        EXPECT_EQ (channel (output, 0), channel (input, 0));
        EXPECT_EQ (channel (output, 1), channel (input, 1));
    }

    TEST_F (JuceHost, StateRoundTripsThroughTheHost)
    {
        const auto swap = blobOf (R"(<BrindleState M11="0" M12="1" M21="1" M22="0"/>)");
        juce::MemoryBlock hostState;

        {
            // The inner scope destroys the first instance before the second is created, so the
            // matrix can reach the second only through hostState.
            const auto first = createInstance();
            ASSERT_NE (first, nullptr);
            ASSERT_TRUE (juce::VSTPluginFormat::setChunkData (first.get(),
                                                              swap.getData(),
                                                              (int) swap.getSize(),
                                                              false));
            first->getStateInformation (hostState);
        }

        // JUCE keeps a chunk plug-in's state as a bank that carries the chunk as it is.
        const auto* const state = static_cast<const char*> (hostState.getData());
        const auto* const blob = static_cast<const char*> (swap.getData());
        // std::search returns the end of the range when nothing matches, so a different result
        // means that the blob lies somewhere in the host's state, byte for byte.
        EXPECT_NE (std::search (state, state + hostState.getSize(), blob, blob + swap.getSize()),
                   state + hostState.getSize());

        const auto second = createInstance();
        ASSERT_NE (second, nullptr);
        second->setStateInformation (hostState.getData(), (int) hostState.getSize());

        juce::MemoryBlock chunk;
        ASSERT_TRUE (juce::VSTPluginFormat::getChunkData (second.get(), chunk, false));
        EXPECT_EQ (chunk, swap);

        const auto input = noise (blockSize);
        const auto output = process (*second, input);
        // With M11=0 and M12=1 the first output is 0 * input 0 + 1 * input 1, which is the second
        // input; the second output is the first input in the same way.
        EXPECT_EQ (channel (output, 0), channel (input, 1));
        EXPECT_EQ (channel (output, 1), channel (input, 0));
    }

    /** JUCE's VST3 host with Brindle.vst3, and its VST host with Brindle.so to compare states. */
    class JuceVst3Host : public ::testing::Test
    {
    protected:
        std::unique_ptr<juce::AudioPluginInstance> createInstance()
        {
            return ::createInstance (format, vst3Bundle);
        }

        /** The plug-in's own state inside the host's: JUCE keeps it base64-encoded in an XML element. */
        static juce::MemoryBlock componentState (juce::AudioPluginInstance& instance)
        {
            // If the host's state cannot be read as XML the block stays empty, which the callers'
            // size check then reports.
            juce::MemoryBlock hostState;
            instance.getStateInformation (hostState);
            const auto xml =
                juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
            juce::MemoryBlock state;

            if (xml != nullptr)
            {
                EXPECT_TRUE (state.fromBase64Encoding (xml->getChildElementAllSubText ("IComponent", {})));
            }

            return state;
        }

        /** Gives the plug-in a state through the host, as a project the host saved would. */
        static void setComponentState (juce::AudioPluginInstance& instance, const juce::MemoryBlock& state)
        {
            // The reverse of componentState(): the same element names and the same encoding,
            // wrapped in JUCE's binary XML form. The text has to come from MemoryBlock's own
            // toBase64Encoding(), since its format begins with the size and differs from ordinary
            // base64.
            juce::XmlElement xml ("VST3PluginState");
            xml.createNewChildElement ("IComponent")->addTextElement (state.toBase64Encoding());
            juce::MemoryBlock hostState;
            juce::AudioProcessor::copyXmlToBinary (xml, hostState);
            instance.setStateInformation (hostState.getData(), (int) hostState.getSize());
        }

        /** The VST2 chunk of Brindle.so given the blob, or its default chunk for an empty one. */
        static juce::MemoryBlock vst2Chunk (const juce::MemoryBlock& blob)
        {
            // Each call loads an instance of its own, so no state carries over from an earlier
            // blob. The format is declared first and so outlives the instance. An empty result
            // means that the plug-in or its chunk could not be had.
            juce::VSTPluginFormat vst2;
            const auto instance = ::createInstance (vst2, pluginLibrary);
            juce::MemoryBlock chunk;

            if (instance == nullptr)
                return chunk;

            if (!blob.isEmpty())
            {
                EXPECT_TRUE (juce::VSTPluginFormat::setChunkData (instance.get(),
                                                                  blob.getData(),
                                                                  (int) blob.getSize(),
                                                                  false));
            }

            EXPECT_TRUE (juce::VSTPluginFormat::getChunkData (instance.get(), chunk, false));
            return chunk;
        }

        juce::VST3PluginFormat format;
    };

    TEST_F (JuceVst3Host, ReadsTheIdentityAndTheChannelCounts)
    {
        const auto description = describe (format, vst3Bundle);

        EXPECT_EQ (description.name, BrindleIdentity::name);
        EXPECT_EQ (description.manufacturerName, BrindleIdentity::vendor);
        EXPECT_EQ (description.pluginFormatName, "VST3");

        // JUCE's wrapper builds the component's class ID from two words of its own and the two
        // codes; JUCE's host hashes the ID's four words into the description.
        const auto codeWord = [] (const char* code)
        { return (uint32_t) vst::fourCharCode (code[0], code[1], code[2], code[3]); };
        const uint32_t classId[] = { 0xABCDEF01,
                                     0x9182FAEB,
                                     codeWord (BrindleIdentity::manufacturerCode),
                                     codeWord (BrindleIdentity::pluginCode) };
        uint32_t hash = 0;

        // Order matters, as each step multiplies what came before. The first word gives
        // 0xABCDEF01; times 31 plus the second word gives 0x5F72EC0A, with the overflow beyond 32
        // bits dropped. Unsigned arithmetic makes that wrapping well defined, and the cast to int
        // comes only at the comparison, to match the type of uniqueId.
        for (const auto word : classId)
            hash = hash * 31 + word;

        EXPECT_EQ (description.uniqueId, (int) hash);
        EXPECT_EQ (description.numInputChannels, 2);
        EXPECT_EQ (description.numOutputChannels, 2);
        EXPECT_FALSE (description.isInstrument);

        const auto instance = createInstance();
        ASSERT_NE (instance, nullptr);
        EXPECT_EQ (instance->getName(), BrindleIdentity::name);
        EXPECT_EQ (instance->getTotalNumInputChannels(), 2);
        EXPECT_EQ (instance->getTotalNumOutputChannels(), 2);
    }

    TEST_F (JuceVst3Host, ProcessesABlockThroughTheSwapState)
    {
        const auto instance = createInstance();
        ASSERT_NE (instance, nullptr);
        setComponentState (*instance, blobOf (R"(<BrindleState M11="0" M12="1" M21="1" M22="0"/>)"));

        const auto input = noise (blockSize);
        const auto output = process (*instance, input);

        EXPECT_EQ (channel (output, 0), channel (input, 1));
        EXPECT_EQ (channel (output, 1), channel (input, 0));
    }

    TEST_F (JuceVst3Host, StateIsTheVst2ChunkAndRoundTrips)
    {
        // An empty blob leaves each instance in its default state.
        const juce::MemoryBlock states[] = {
            {},
            blobOf (R"(<BrindleState M11="0" M12="1" M21="1" M22="0"/>)"),
            blobOf (R"(<BrindleState M11="0.5" M12="-0.25" M21="2" M22="-1"/>)")
        };

        for (const auto& blob : states)
        {
            SCOPED_TRACE (blob.toString());
            const auto expected = vst2Chunk (blob);
            ASSERT_FALSE (expected.isEmpty());

            const auto first = createInstance();
            ASSERT_NE (first, nullptr);

            if (!blob.isEmpty())
                setComponentState (*first, blob);

            // JUCE's wrapper appends its own private data (the bypass flag) after the plug-in's state.
            const auto state = componentState (*first);
            // The strict comparison proves that the wrapper's data is there and also keeps the
            // next line, which reads expected.getSize() bytes from the state, within bounds.
            ASSERT_GT (state.getSize(), expected.getSize());
            EXPECT_EQ (juce::MemoryBlock (state.getData(), expected.getSize()), expected);

            juce::MemoryBlock hostState;
            first->getStateInformation (hostState);
            const auto second = createInstance();
            ASSERT_NE (second, nullptr);
            second->setStateInformation (hostState.getData(), (int) hostState.getSize());
            // Compares the whole component state, the wrapper's own part included, and not just
            // the part shared with VST2.
            EXPECT_EQ (componentState (*second), state);
        }
    }

    TEST (JuceHosts, EveryFormatReportsTheOneVersion)
    {
        juce::VSTPluginFormat vst2;
        juce::VST3PluginFormat vst3;
        const juce::String version = BrindleIdentity::versionString;

        // JUCE's VST host decodes the VST2 number into four parts, the last being the build.
        const struct
        {
            juce::AudioPluginFormat& format;
            juce::String file;
            juce::String expected;
        } formats[] = { { vst2, pluginLibrary, version + ".0" }, { vst3, vst3Bundle, version } };

        for (const auto& f : formats)
            EXPECT_EQ (describe (f.format, f.file).version, f.expected) << f.format.getName();
    }

    // JUCE's VST host leaks the window list of each query for the plug-in's window, so the VST2
    // editor is opened by the tests of our own host only.
    TEST_F (JuceVst3Host, EditorOpensOnTheDesktopAtItsSize)
    {
        if (std::getenv ("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs an X display";

        const auto instance = createInstance();
        ASSERT_NE (instance, nullptr);

        // The caller owns the editor. It is declared after the instance so that it is destroyed
        // first, as JUCE requires of an editor and its processor.
        const std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        editor->addToDesktop (0);
        editor->setVisible (true);
        // Window events are handled only while the message loop runs, so it is given 200 ms before
        // the sizes are read. The checks then cover both the component and its native window,
        // which could differ.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (200);

        ASSERT_NE (editor->getPeer(), nullptr);
        EXPECT_EQ (editor->getWidth(), 324);
        EXPECT_EQ (editor->getHeight(), 140);
        EXPECT_EQ (editor->getPeer()->getBounds().getWidth(), 324);
        EXPECT_EQ (editor->getPeer()->getBounds().getHeight(), 140);
    }
} // namespace
