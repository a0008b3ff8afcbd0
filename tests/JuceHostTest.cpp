#include "tests/StateBlobBytes.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <vector>

namespace
{
    const juce::String pluginLibrary = BRINDLE_PLUGIN_LIBRARY;

    juce::AudioBuffer<float> noise (int numSamples)
    {
        juce::Random random (7);
        juce::AudioBuffer<float> audio (2, numSamples);

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < numSamples; ++i)
                audio.setSample (c, i, random.nextFloat() - 0.5f);

        return audio;
    }

    std::vector<float> channel (const juce::AudioBuffer<float>& audio, int c)
    {
        return { audio.getReadPointer (c), audio.getReadPointer (c) + audio.getNumSamples() };
    }

    /** JUCE's VST host on the message thread, which the test main makes of the test thread. */
    class JuceHost : public ::testing::Test
    {
    protected:
        juce::PluginDescription describe()
        {
            juce::OwnedArray<juce::PluginDescription> types;
            format.findAllTypesForFile (types, pluginLibrary);
            EXPECT_EQ (types.size(), 1);
            return types.isEmpty() ? juce::PluginDescription() : *types[0];
        }

        std::unique_ptr<juce::AudioPluginInstance> createInstance()
        {
            juce::String error;
            auto instance = format.createInstanceFromDescription (describe(), 44100.0, blockSize, error);
            EXPECT_NE (instance, nullptr) << error;
            return instance;
        }

        /** One block through the instance; the output. */
        static juce::AudioBuffer<float> process (juce::AudioPluginInstance& instance,
                                                 const juce::AudioBuffer<float>& input)
        {
            juce::AudioBuffer<float> buffer (input);
            juce::MidiBuffer midi;
            instance.prepareToPlay (44100.0, blockSize);
            instance.processBlock (buffer, midi);
            instance.releaseResources();
            return buffer;
        }

        static constexpr int blockSize = 512;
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

        EXPECT_EQ (channel (output, 0), channel (input, 0));
        EXPECT_EQ (channel (output, 1), channel (input, 1));
    }

    TEST_F (JuceHost, StateRoundTripsThroughTheHost)
    {
        const auto swapText = juce::String (R"(<BrindleState M11="0" M12="1" M21="1" M22="0"/>)");
        const auto swapBytes = StateBlobBytes::of (swapText.toStdString());
        const juce::MemoryBlock swap (swapBytes.data(), swapBytes.size());
        juce::MemoryBlock hostState;

        {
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
        EXPECT_EQ (channel (output, 0), channel (input, 1));
        EXPECT_EQ (channel (output, 1), channel (input, 0));
    }
} // namespace
