#pragma once

#include "state/StateFormat.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>

/** The plug-in's audio engine: a 2x2 matrix from the stereo input to the stereo output.

    The four coefficients are read on the audio thread while the editor and the state operations
    write them, with no lock; each is one lock-free atomic double, and the four are not updated as
    a group. A state restored through setStateInformation is announced as a change message, which
    reaches listeners on the message thread.
*/
class BrindleAudioProcessor : public juce::AudioProcessor, public juce::ChangeBroadcaster
{
public:
    BrindleAudioProcessor();
    ~BrindleAudioProcessor() override;

    std::atomic<double> m11{ 1.0 };
    std::atomic<double> m12{ 0.0 };
    std::atomic<double> m21{ 0.0 };
    std::atomic<double> m22{ 1.0 };

    /** A coefficient: its member, the state's attribute for it, and its value where the state
        names none. */
    struct Coefficient
    {
        std::atomic<double> BrindleAudioProcessor::*member;
        const char* attribute;
        double defaultValue;
    };

    /** The four in the order m11, m12, m21, m22, which the state and the editor keep. */
    static constexpr size_t numCoefficients = 4;
    static const std::array<Coefficient, numCoefficients> coefficients;

    /** The state element's tag, in the host's chunk and in preset files. */
    static constexpr const char* stateTag = StateFormat::rootTag;

    std::unique_ptr<juce::XmlElement> buildStateXml() const;
    void applyStateXml (const juce::XmlElement* state);

    /** Applies the state in a blob (see StateBlob) and announces it; false, leaving the state as
        it was, for bytes that are no readable blob of a state element. setStateInformation runs
        this for hosts that take no answer. */
    bool applyStateBlob (const void* data, int sizeInBytes);

    //==============================================================================
    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) noexcept override;
    using juce::AudioProcessor::processBlock;

    /** The matrix from two input channels into two output channels, where the host's buffers may
        be shared or overlap in any way: each frame's two input samples are read before either of
        its outputs is written, and the frames run in the order that reads every input before an
        output overwrites it. Outputs that overlap inputs both before and after their starts
        leave no such order; they get the forward one.
    */
    void processChannels (const float* const* inputs, float* const* outputs, int numFrames) const noexcept;

    // Still how a VST2 host labels pins; JUCE 7 keeps these only as deprecated virtuals.
    const juce::String getInputChannelName (int channelIndex) const override;
    const juce::String getOutputChannelName (int channelIndex) const override;
    bool isInputChannelStereoPair (int index) const override;
    bool isOutputChannelStereoPair (int index) const override;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

private:
    static_assert (std::atomic<double>::is_always_lock_free,
                   "the audio thread must never wait on a coefficient");

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrindleAudioProcessor)
};
