/*
 * Mixes stereo audio through a 2x2 matrix of atomic coefficients and turns those coefficients into
 * saved state and back. Audio goes from processBlock to processChannels, which picks the direction
 * of its loop from how the buffers overlap. Saved bytes go through applyStateBlob, which checks
 * them, to applyStateXml, which stores the values; a change message then tells listeners such as
 * an open editor. One table of members, attributes and defaults drives both the writing and the
 * reading of the state.
 */
#include "BrindleAudioProcessor.h"

#include "BrindleIdentity.h"
#include "state/NumberText.h"
#include "state/SafeXmlParser.h"
#include "state/StateBlob.h"

#include <cstdint>

// The defaults form the identity matrix, which passes the input through. The editor pairs its
// fields with these rows by index, so a new order here needs the same order there. An attribute
// renamed here is no longer found in older states, which then load the default.
const std::array<BrindleAudioProcessor::Coefficient, BrindleAudioProcessor::numCoefficients>
    BrindleAudioProcessor::coefficients{ { { &BrindleAudioProcessor::m11, "M11", 1.0 },
                                           { &BrindleAudioProcessor::m12, "M12", 0.0 },
                                           { &BrindleAudioProcessor::m21, "M21", 0.0 },
                                           { &BrindleAudioProcessor::m22, "M22", 1.0 } } };

namespace
{
    // True if an output starts inside an input's frames past its start: going forward, its
    // writes would overwrite input samples of later frames. Addresses are compared as numbers,
    // since the host's buffers need not belong to one array.
    bool writesAheadOfReads (const float* const* inputs, const float* const* outputs, int numFrames) noexcept
    {
        // The length of one channel's block in bytes: 64 frames of 4-byte floats make 256.
        const auto span = (std::uintptr_t) numFrames * sizeof (float);

        for (int o = 0; o < 2; ++o)
        {
            for (int i = 0; i < 2; ++i)
            {
                const auto output = reinterpret_cast<std::uintptr_t> (outputs[o]);
                const auto input = reinterpret_cast<std::uintptr_t> (inputs[i]);

                // Take an input at address 1000 with a span of 256. An output at 1004 is 4 bytes
                // ahead, so writing frame 0 would destroy input frame 1, and the answer is true.
                // An output at 1256 starts past the block and is harmless. Equal addresses are
                // harmless too, as a frame is read before it is written. The first test keeps the
                // unsigned subtraction from wrapping when the output lies lower.
                if (output > input && output - input < span)
                    return true;
            }
        }

        return false;
    }

    // Gives "Left Input" for channel 0 and the direction "Input"; an index other than 0 or 1 gives
    // an empty name.
    const juce::String channelName (int channelIndex, const char* direction)
    {
        if (channelIndex == 0)
            return juce::String ("Left ") + direction;

        if (channelIndex == 1)
            return juce::String ("Right ") + direction;

        return {};
    }
} // namespace

BrindleAudioProcessor::BrindleAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
}

BrindleAudioProcessor::~BrindleAudioProcessor() = default;

//==============================================================================
std::unique_ptr<juce::XmlElement> BrindleAudioProcessor::buildStateXml() const
{
    auto state = std::make_unique<juce::XmlElement> (stateTag);

    for (const auto& c : coefficients)
        state->setAttribute (c.attribute, NumberText::toText ((this->*c.member).load()));

    return state;
}

void BrindleAudioProcessor::applyStateXml (const juce::XmlElement* state)
{
    // A null state or a foreign tag leaves the coefficients as they are. The tag's case does not
    // matter.
    if (state == nullptr || !state->getTagName().equalsIgnoreCase (stateTag))
        return;

    // All the values are parsed before the first is stored, which keeps short the time in which
    // the audio thread can meet a mix of old and new coefficients.
    double values[numCoefficients];

    for (size_t i = 0; i < numCoefficients; ++i)
    {
        const auto* const text = SafeXmlParser::findAttributeIgnoringCase (*state, coefficients[i].attribute);
        // A missing attribute resets its coefficient instead of keeping the current value: a state
        // with nothing but M12="0.5" gives 1, 0.5, 0, 1.
        values[i] = text != nullptr ? NumberText::fromStoredText (*text) : coefficients[i].defaultValue;
    }

    for (size_t i = 0; i < numCoefficients; ++i)
        (this->*coefficients[i].member).store (values[i]);
}

void BrindleAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    StateBlob::write (*buildStateXml(), destData);
}

void BrindleAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    applyStateBlob (data, sizeInBytes);
}

bool BrindleAudioProcessor::applyStateBlob (const void* data, int sizeInBytes)
{
    const auto state = StateBlob::read (data, sizeInBytes);

    // applyStateXml makes the same tag test but returns nothing, so it is made here first to
    // answer false and to send no change message for a state that was not applied.
    if (state == nullptr || !state->getTagName().equalsIgnoreCase (stateTag))
        return false;

    applyStateXml (state.get());
    // Some hosts keep an editor open from before a project's state arrives.
    sendChangeMessage();
    return true;
}

//==============================================================================
void BrindleAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer,
                                          juce::MidiBuffer& midiMessages) noexcept
{
    // processChannels uses channels 0 and 1 without checking, so a buffer of another width is left
    // untouched here.
    if (buffer.getNumChannels() != 2)
        return;

    // Input and output are the same channels here, so each sample is replaced in place.
    processChannels (buffer.getArrayOfReadPointers(),
                     buffer.getArrayOfWritePointers(),
                     buffer.getNumSamples());
    midiMessages.clear();
}

void BrindleAudioProcessor::processChannels (const float* const* inputs,
                                             float* const* outputs,
                                             int numFrames) const noexcept
{
    const float* const inL = inputs[0];
    const float* const inR = inputs[1];
    float* const outL = outputs[0];
    float* const outR = outputs[1];

    const auto processFrame = [&] (int i)
    {
        // The locals hold both inputs before the first write, as outL may be the same buffer as
        // inR.
        const double l = inL[i];
        const double r = inR[i];

        // Read anew for every sample, so an edit takes effect from the next one on.
        const auto a = m11.load (std::memory_order_relaxed);
        // Relaxed order is enough, because a coefficient is a value on its own and no other data
        // is handed over through it.
        const auto b = m12.load (std::memory_order_relaxed);
        const auto c = m21.load (std::memory_order_relaxed);
        const auto d = m22.load (std::memory_order_relaxed);

        // The sums are made in double and rounded to float once. With m11 = 1 and m12 = 0.5, the
        // samples l = 0.25 and r = 0.5 give 0.25 + 0.25 = 0.5 on the left.
        outL[i] = (float) (a * l + b * r);
        outR[i] = (float) (d * r + c * l);
    };

    if (writesAheadOfReads (inputs, outputs, numFrames))
    {
        // The index is decremented before the test, so 64 frames run from 63 down to 0 and a block
        // of 0 frames runs none.
        for (auto i = numFrames; --i >= 0;)
            processFrame (i);
    }
    else
    {
        for (int i = 0; i < numFrames; ++i)
            processFrame (i);
    }
}

// The matrix depends on neither sample rate nor block length and keeps no buffers, so there is
// nothing to prepare.
void BrindleAudioProcessor::prepareToPlay (double, int) {}

void BrindleAudioProcessor::releaseResources() {}

bool BrindleAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // Both sides must be stereo, matching the two channels that processChannels reads and writes.
    return layouts.getMainInputChannelSet() == juce::AudioChannelSet::stereo()
           && layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

//==============================================================================
const juce::String BrindleAudioProcessor::getName() const { return BrindleIdentity::name; }

const juce::String BrindleAudioProcessor::getInputChannelName (int channelIndex) const
{
    return channelName (channelIndex, "Input");
}

const juce::String BrindleAudioProcessor::getOutputChannelName (int channelIndex) const
{
    return channelName (channelIndex, "Output");
}

bool BrindleAudioProcessor::isInputChannelStereoPair (int) const { return true; }

bool BrindleAudioProcessor::isOutputChannelStereoPair (int) const { return true; }

// An output frame depends on its own input frame alone, so nothing sounds on after the input
// stops.
double BrindleAudioProcessor::getTailLengthSeconds() const { return 0.0; }

bool BrindleAudioProcessor::acceptsMidi() const { return false; }

bool BrindleAudioProcessor::producesMidi() const { return false; }

bool BrindleAudioProcessor::hasEditor() const { return true; }

//==============================================================================
int BrindleAudioProcessor::getNumPrograms() { return 0; }

int BrindleAudioProcessor::getCurrentProgram() { return 0; }

void BrindleAudioProcessor::setCurrentProgram (int) {}

const juce::String BrindleAudioProcessor::getProgramName (int) { return {}; }

void BrindleAudioProcessor::changeProgramName (int, const juce::String&) {}
