#include "plugin/BrindleAudioProcessor.h"
#include "plugin/VstBinding.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    /** Remembers what the binding asked of it. */
    struct RecordingProcessor : public BrindleAudioProcessor
    {
        void prepareToPlay (double rate, int size) override { prepared.emplace_back (rate, size); }
        void releaseResources() override { ++released; }

        static inline std::vector<std::pair<double, int>> prepared;
        static inline int released = 0;
    };

    std::unique_ptr<BrindleAudioProcessor> makeRecordingProcessor()
    {
        RecordingProcessor::prepared.clear();
        RecordingProcessor::released = 0;
        return std::make_unique<RecordingProcessor>();
    }

    intptr_t host (vst::AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
    {
        return opcode == vst::audioMasterVersion ? vst::kVstVersion : 0;
    }

    /** An instance made in this process, so that the processor can be watched. */
    struct Instance
    {
        Instance()
            : effect (*VstBinding::createInstance (host, makeRecordingProcessor))
        {
        }

        ~Instance() { dispatch (vst::effClose); }

        intptr_t dispatch (int32_t opcode, intptr_t value = 0, float opt = 0.0f)
        {
            return effect.dispatcher (&effect, opcode, 0, value, nullptr, opt);
        }

        void process (int frames)
        {
            std::vector<float> left ((size_t) frames), right ((size_t) frames);
            float* channels[] = { left.data(), right.data() };
            effect.processReplacing (&effect, channels, channels, frames);
        }

        vst::AEffect& effect;
    };

    using Preparations = std::vector<std::pair<double, int>>;

    TEST (VstBindingResume, TheFirstBlockResumesWithTheDefaults)
    {
        Instance instance;
        instance.process (16);
        instance.process (16);

        EXPECT_EQ (RecordingProcessor::prepared, (Preparations{ { 44100.0, 1024 } }));
    }

    TEST (VstBindingResume, ResumeTakesWhatTheHostSetAndReplacesABadRate)
    {
        Instance instance;
        instance.dispatch (vst::effSetSampleRate, 0, 48000.0f);
        instance.dispatch (vst::effSetBlockSize, 256);
        instance.dispatch (vst::effMainsChanged, 1);
        instance.dispatch (vst::effMainsChanged, 0);
        instance.dispatch (vst::effSetSampleRate, 0, 0.0f);
        instance.dispatch (vst::effMainsChanged, 1);
        instance.dispatch (vst::effSetSampleRate, 0, -96000.0f);
        instance.process (8);

        EXPECT_EQ (RecordingProcessor::prepared, (Preparations{ { 48000.0, 256 }, { 44100.0, 256 } }));
        EXPECT_EQ (RecordingProcessor::released, 1);
    }

    TEST (VstBindingResume, BlockSizesBelowOneAreIgnored)
    {
        Instance instance;
        instance.dispatch (vst::effSetBlockSize, 256);
        instance.dispatch (vst::effSetBlockSize, 0);
        instance.dispatch (vst::effSetBlockSize, -64);
        instance.dispatch (vst::effMainsChanged, 1);

        EXPECT_EQ (RecordingProcessor::prepared, (Preparations{ { 44100.0, 256 } }));
    }

    TEST (VstBindingResume, ASuspendedInstanceResumesOnItsNextBlock)
    {
        Instance instance;
        instance.dispatch (vst::effSetSampleRate, 0, 0.0f);
        instance.dispatch (vst::effMainsChanged, 1);
        instance.dispatch (vst::effMainsChanged, 0);
        instance.process (8);

        EXPECT_EQ (RecordingProcessor::prepared, (Preparations{ { 44100.0, 1024 }, { 44100.0, 1024 } }));
    }
    TEST (VstBindingServices, LeavesGuiServicesItDidNotStartRunning)
    {
        auto* const messageManager = juce::MessageManager::getInstanceWithoutCreating();
        ASSERT_NE (messageManager, nullptr);

        {
            Instance instance;
        }

        EXPECT_EQ (juce::MessageManager::getInstanceWithoutCreating(), messageManager);
    }
} // namespace
