/*
 * Presents a BrindleAudioProcessor to a VST2 host through an AEffect record whose function
 * pointers lead back here. createInstance builds a binding and returns the record inside it; the
 * dispatcher and the audio callback find the binding again through the record's object field,
 * until effClose deletes it. Requests fan out from dispatch to helpers for state, channel layout,
 * identity and the editor. Sample rate and block size are only stored when they arrive and reach
 * the processor at the next resume. Resuming, suspending and processing share the processor's
 * callback lock.
 */
#include "VstBinding.h"

#include "BrindleAudioProcessor.h"
#include "BrindleIdentity.h"
#include "HostDrivenEventLoop.h"
#include "VstEditorHolder.h"

#include <cstring>
#include <limits>
#include <mutex>

namespace
{
    using namespace vst;

    // hasEveryChannel tests indices 0 and 1 by hand and the constructor fills two speakers, so a
    // different count needs changes there as well.
    constexpr int numChannels = 2;
    // Used by resume while the host has not given a rate above zero.
    constexpr double defaultSampleRate = 44100.0;

    // Hosts create and close instances on whatever threads they like: this lock covers the list
    // of live instances and the start and stop of JUCE's services, so no two of them overlap.
    std::mutex& instancesLock()
    {
        // A local static is built on first use, so this does not depend on the order in which the
        // globals of different files are initialised.
        static std::mutex lock;
        return lock;
    }

    juce::Array<VstBinding*>& liveInstances()
    {
        static juce::Array<VstBinding*> instances;
        return instances;
    }

    // Only what the binding started is shut down again: a process that already runs JUCE keeps it.
    bool startedGuiServices = false;

    // Call with instancesLock held, like its counterpart below: the flag has no protection of its
    // own.
    void startGuiServicesIfNeeded()
    {
        if (juce::MessageManager::getInstanceWithoutCreating() == nullptr)
        {
            juce::initialiseJuce_GUI();
            startedGuiServices = true;
        }
    }

    // Deletes the DeletedAtShutdown objects too, so the next entry call starts afresh.
    void stopGuiServicesIfUnused()
    {
        // A failed creation comes through here as well. While another instance is alive the list
        // is not empty and the services stay up for it.
        if (startedGuiServices && liveInstances().isEmpty())
        {
            juce::shutdownJuce_GUI();
            startedGuiServices = false;
        }
    }

    // The size includes the terminating null, and text that does not fit is cut. An empty text
    // still writes the terminator. The result is the answer for the host: 1 if something was
    // written, 0 without a destination.
    intptr_t copyString (const juce::String& text, void* destination, int bufferSize)
    {
        if (destination == nullptr)
            return 0;

        text.copyToUTF8 (static_cast<char*> (destination), (size_t) bufferSize);
        return 1;
    }

    // The size is deduced from the array, so each field is cut to its own length. In a char[8],
    // "Left input" becomes "Left in" and the null.
    template <size_t size>
    void copyTruncated (const juce::String& text, char (&destination)[size])
    {
        text.copyToUTF8 (destination, size);
    }

    // Runs also when hasEveryChannel has failed, so the array or single channels may be null; the
    // channels that do exist are still silenced.
    void clearOutputs (float* const* outputs, int32_t sampleFrames) noexcept
    {
        if (outputs == nullptr || sampleFrames <= 0)
            return;

        for (int ch = 0; ch < numChannels; ++ch)
            if (outputs[ch] != nullptr)
                juce::FloatVectorOperations::clear (outputs[ch], (int) sampleFrames);
    }

    bool hasEveryChannel (const float* const* channels) noexcept
    {
        return channels != nullptr && channels[0] != nullptr && channels[1] != nullptr;
    }
} // namespace

//==============================================================================
std::unique_ptr<BrindleAudioProcessor> VstBinding::makeBrindleProcessor()
{
    return std::make_unique<BrindleAudioProcessor>();
}

vst::AEffect* VstBinding::createInstance (vst::HostCallback host, ProcessorFactory makeProcessor) noexcept
{
    try
    {
        // The host has to report a version other than 0 before anything is built. There is no
        // record yet at this point, so it is asked with a null one.
        if (host == nullptr || host (nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0)
            return nullptr;

        const std::scoped_lock lock (instancesLock());
        startGuiServicesIfNeeded();

        // The inner try lies within the scope of the lock, so that services started for an
        // instance that then failed are stopped while it is still held. The outer one turns
        // whatever else is thrown into a null result.
        try
        {
            return &(new VstBinding (host, makeProcessor()))->effect;
        }
        catch (...)
        {
            stopGuiServicesIfUnused();
        }
    }
    catch (...)
    {
    }

    return nullptr;
}

VstBinding::VstBinding (vst::HostCallback host, std::unique_ptr<BrindleAudioProcessor> p)
    : hostCallback (host)
    , processor (std::move (p))
{
    effect.magic = effectMagic;
    effect.dispatcher = dispatcherCallback;
    effect.process = processCallback;
    effect.setParameter = setParameterCallback;
    effect.getParameter = getParameterCallback;
    effect.processReplacing = processReplacingCallback;
    effect.processDoubleReplacing = processDoubleReplacingCallback;
    // The callbacks are static and receive nothing but the record, so this pointer is their way
    // back to the binding.
    effect.object = this;
    effect.ioRatio = 1.0f;
    effect.numPrograms = processor->getNumPrograms();
    effect.numParams = processor->getParameters().size();

    // Sets the layout before the channel counts below are read, so the record reports two inputs
    // and two outputs. The zero rate and block size are replaced in resume.
    processor->setPlayConfigDetails (numChannels, numChannels, 0.0, 0);

    // The chunk flag makes hosts save and restore through getChunk and setChunk. The parameter
    // callbacks do nothing, so they could not carry any state.
    effect.flags = effFlagsHasEditor | effFlagsCanReplacing | effFlagsProgramChunks | effFlagsNoSoundInStop;
    effect.version = BrindleIdentity::version;
    effect.uniqueID = BrindleIdentity::uniqueId;
    effect.numInputs = processor->getTotalNumInputChannels();
    effect.numOutputs = processor->getTotalNumOutputChannels();
    effect.initialDelay = processor->getLatencySamples();

    for (auto* arrangement : { &inputArrangement, &outputArrangement })
    {
        arrangement->type = kSpeakerArrStereo;
        arrangement->numChannels = numChannels;
        arrangement->speakers[0].type = kSpeakerL;
        arrangement->speakers[1].type = kSpeakerR;
    }

    // Comes last because a constructor that throws runs no destructor: an entry made earlier would
    // stay in the list and point at freed memory.
    liveInstances().add (this);
}

VstBinding::~VstBinding()
{
    // Set first, since tearing down the editor or the processor may lead the host to call in
    // again; both the dispatcher and the audio callback turn away when they see it.
    isShuttingDown = true;
    // The editor goes before the processor, because its holder was given a reference to that
    // processor.
    destroyEditor();
    processor.reset();
    liveInstances().removeFirstMatchingValue (this);
}

VstBinding* VstBinding::bindingOf (vst::AEffect* e) noexcept
{
    return e != nullptr ? static_cast<VstBinding*> (e->object) : nullptr;
}

//==============================================================================
intptr_t VstBinding::dispatcherCallback (
    vst::AEffect* e, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) noexcept
{
    auto* const binding = bindingOf (e);

    // A request that arrives while the destructor runs ends here, a second effClose included,
    // which would otherwise delete the binding twice.
    if (binding == nullptr || binding->isShuttingDown)
        return 0;

    // The caller is a host behind a C interface and this function is noexcept, so an exception
    // that got out would end the process.
    try
    {
        // Handled here and not in dispatch, which is a member of the object being deleted. The
        // record is part of the binding, so e is invalid afterwards too.
        if (opcode == effClose)
        {
            const std::scoped_lock lock (instancesLock());
            delete binding;
            // Follows the delete, because the destructor takes the binding off the list. The other
            // way round, the last instance would still count as live and JUCE would keep running.
            stopGuiServicesIfUnused();
            return 1;
        }

        return binding->dispatch (opcode, index, value, ptr, opt);
    }
    catch (...)
    {
        return 0;
    }
}

intptr_t VstBinding::dispatch (int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt)
{
    switch (opcode)
    {
        case effGetProgram:
            return processor->getCurrentProgram();

        case effGetProgramName:
            // Writes an empty string, so the host does not read whatever its buffer held before.
            copyString ({}, ptr, kVstMaxProgNameLen);
            return 0;

        case effGetParamLabel:
        case effGetParamDisplay:
        case effGetParamName:
            copyString ({}, ptr, kVstMaxParamStrLen);
            return 0;

        case effSetSampleRate:
            // A processor that is already running keeps its old rate until the next resume; the
            // same goes for the block size.
            sampleRate = (double) opt;
            return 0;

        case effSetBlockSize:
            // A size below 1 is ignored and the previous one stays. One beyond the range of int is
            // cut to the largest int, since a plain cast could turn it negative.
            if (value >= 1)
                blockSize = (int) juce::jmin (value, (intptr_t) std::numeric_limits<int>::max());

            return 0;

        case effMainsChanged:
            if (value != 0)
            {
                // Prepares the processor again even if it is already running. The latency is read
                // afterwards because preparing may change it.
                resume();
                // The host reads the record without a lock, so only its dispatcher thread writes it.
                effect.initialDelay = processor->getLatencySamples();
            }
            else
            {
                suspend();
            }

            return 0;

        case effEditGetRect:
        case effEditOpen:
        case effEditClose:
        case effEditIdle:
            return dispatchEditor (opcode, ptr);

        case effIdentify:
            return fourCharCode ('N', 'v', 'E', 'f');

        case effGetChunk:
            // A nonzero index asks for the current program's state, zero for the whole state;
            // effSetChunk uses it in the same way.
            return getChunk (index != 0, static_cast<void**> (ptr));

        case effSetChunk:
            return setChunk (index != 0, ptr, value);

        case effGetInputProperties:
        case effGetOutputProperties:
            return getPinProperties (opcode == effGetInputProperties, index, ptr);

        case effSetSpeakerArrangement:
            return setSpeakerArrangement (value, ptr);

        case effGetSpeakerArrangement:
            return getSpeakerArrangement (value, ptr);

        case effCanDo:
            return canDo (static_cast<const char*> (ptr));

        case effGetCurrentMidiProgram:
            return -1;

        case effSetTotalSampleToProcess:
            return value;

        case effSetProcessPrecision:
            // Accepts single precision only, and only while suspended. A request for doubles, or
            // one made during processing, answers 0.
            return !isProcessing && value == kVstProcessPrecision32 ? 1 : 0;

        default:
            return dispatchIdentity (opcode, ptr);
    }
}

intptr_t VstBinding::dispatchIdentity (int32_t opcode, void* ptr) const
{
    switch (opcode)
    {
        case effGetPlugCategory:
            return kPlugCategEffect;

        case effGetEffectName:
            return copyString (BrindleIdentity::name, ptr, kVstMaxEffectNameLen);

        case effGetProductString:
            return copyString (BrindleIdentity::name, ptr, kVstMaxProductStrLen);

        case effGetVendorString:
            return copyString (BrindleIdentity::vendor, ptr, kVstMaxVendorStrLen);

        case effGetVendorVersion:
            return BrindleIdentity::version;

        case effGetVstVersion:
            return kVstVersion;

        // No programs, parameters, MIDI, bypass or tail: every other request answers 0.
        default:
            return 0;
    }
}

// The answer has three values: 1 for yes, -1 for a definite no and 0 for a query it does not know.
// The strings have to match exactly, case included.
intptr_t VstBinding::canDo (const char* query)
{
    if (query == nullptr)
        return 0;

    for (const auto* refused : { "receiveVstEvents",
                                 "receiveVstMidiEvent",
                                 "receiveVstMidiEvents",
                                 "sendVstEvents",
                                 "sendVstMidiEvent",
                                 "sendVstMidiEvents" })
        if (std::strcmp (query, refused) == 0)
            return -1;

    for (const auto* accepted : { "receiveVstTimeInfo", "conformsToWindowRules" })
        if (std::strcmp (query, accepted) == 0)
            return 1;

    return 0;
}

intptr_t VstBinding::getPinProperties (bool isInput, int32_t index, void* ptr) const
{
    // Valid indices are 0 and 1. A host that counts upwards until it gets 0 stops at 2.
    if (ptr == nullptr || index < 0 || index >= numChannels)
        return 0;

    // The one place that still needs JUCE's deprecated per-channel answers.
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    const auto name =
        isInput ? processor->getInputChannelName (index) : processor->getOutputChannelName (index);
    const auto isStereo =
        isInput ? processor->isInputChannelStereoPair (index) : processor->isOutputChannelStereoPair (index);
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    auto& pin = *static_cast<VstPinProperties*> (ptr);
    copyTruncated (name, pin.label);
    copyTruncated (name, pin.shortLabel);
    pin.flags = kVstPinIsActive | (isStereo ? kVstPinIsStereo : 0);
    pin.arrangementType = 0;
    return 1;
}

// Stores nothing: it answers 1 if both sides have two channels and 0 otherwise. The speaker types
// are not looked at, so any two-channel arrangement passes.
intptr_t VstBinding::setSpeakerArrangement (intptr_t input, void* output) const
{
    // The request carries the input arrangement in its integer argument and the output one in its
    // pointer, hence the two different casts.
    const auto* const in = reinterpret_cast<const VstSpeakerArrangement*> (input);
    const auto* const out = static_cast<const VstSpeakerArrangement*> (output);

    return in != nullptr && out != nullptr && in->numChannels == numChannels
           && out->numChannels == numChannels;
}

// The host receives pointers to members of the binding. They stay valid until effClose, and the
// host must not free them.
intptr_t VstBinding::getSpeakerArrangement (intptr_t input, void* output)
{
    auto** const in = reinterpret_cast<VstSpeakerArrangement**> (input);
    auto** const out = static_cast<VstSpeakerArrangement**> (output);

    if (in == nullptr || out == nullptr)
        return 0;

    *in = &inputArrangement;
    *out = &outputArrangement;
    return 1;
}

//==============================================================================
intptr_t VstBinding::getChunk (bool program, void** data)
{
    if (data == nullptr)
        return 0;

    // Filled separately and moved over only when complete, so if the processor throws, the chunk
    // handed out before is still intact.
    juce::MemoryBlock block;

    if (program)
        processor->getCurrentProgramStateInformation (block);
    else
        processor->getStateInformation (block);

    // The member keeps the bytes alive after the return, since the host gets only a pointer to
    // them. The next effGetChunk replaces them, so the host has to copy them before that.
    chunkMemory = std::move (block);
    *data = chunkMemory.getData();
    return (intptr_t) chunkMemory.getSize();
}

intptr_t VstBinding::setChunk (bool program, const void* data, intptr_t size)
{
    if (size <= 0 || data == nullptr)
        return 0;

    // The processor takes the size as an int, so a larger one is cut to the largest int instead of
    // wrapping round.
    const auto sizeInBytes = (int) juce::jmin (size, (intptr_t) std::numeric_limits<int>::max());

    if (program)
        processor->setCurrentProgramStateInformation (data, sizeInBytes);
    else
        processor->setStateInformation (data, sizeInBytes);

    return 0;
}

//==============================================================================
void VstBinding::resume()
{
    // Tells the host's callback about each pin, with 0 for the input side and 1 for the output
    // side. The answers are not used: both channels are processed in any case.
    for (int pin = 0; pin < numChannels; ++pin)
    {
        hostCallback (&effect, audioMasterPinConnected, pin, 0, nullptr, 0.0f);
        hostCallback (&effect, audioMasterPinConnected, pin, 1, nullptr, 0.0f);
    }

    // Recursive: processReplacing resumes while it holds the lock already.
    const juce::ScopedLock lock (processor->getCallbackLock());
    // Read once, so that the value tested is also the value used. A rate of 0 becomes 44100, while
    // 48000 passes through unchanged.
    const double lastRate = sampleRate;
    const auto rate = lastRate > 0.0 ? lastRate : defaultSampleRate;
    const int size = blockSize;

    processor->setPlayConfigDetails (numChannels, numChannels, rate, size);
    processor->prepareToPlay (rate, size);
    // Set last: if preparing throws on a suspended processor, this stays false and the next audio
    // block tries again.
    isProcessing = true;
}

void VstBinding::suspend()
{
    // Waits for a block in progress to finish; without the lock the resources could be released
    // while the audio thread still uses them.
    const juce::ScopedLock lock (processor->getCallbackLock());
    processor->releaseResources();
    isProcessing = false;
}

// Covers hosts that send audio without having sent effMainsChanged first. A failure comes back as
// false, which processReplacing turns into silence.
bool VstBinding::resumeIfSuspended() noexcept
{
    try
    {
        if (!isProcessing)
            resume();

        return true;
    }
    catch (...)
    {
        return false;
    }
}

void VstBinding::processReplacing (float** inputs, float** outputs, int32_t sampleFrames) noexcept
{
    // The one lock of the audio path: uncontended unless the host resumes or suspends meanwhile.
    const juce::ScopedLock lock (processor->getCallbackLock());

    // The resume is tried first, even if buffers turn out to be missing. Clearing the outputs
    // keeps the host from playing what they held before.
    if (!resumeIfSuspended() || !hasEveryChannel (inputs) || !hasEveryChannel (outputs))
    {
        clearOutputs (outputs, sampleFrames);
        return;
    }

    // A negative frame count is treated as 0.
    processor->processChannels (inputs, outputs, juce::jmax (0, (int) sampleFrames));
}

void VstBinding::processReplacingCallback (vst::AEffect* e,
                                           float** inputs,
                                           float** outputs,
                                           int32_t sampleFrames) noexcept
{
    if (auto* const binding = bindingOf (e); binding != nullptr && !binding->isShuttingDown)
        binding->processReplacing (inputs, outputs, sampleFrames);
}

// The accumulating and double-precision calls are not offered in the flags; they leave the output alone.
void VstBinding::processCallback (vst::AEffect*, float**, float**, int32_t) noexcept {}

void VstBinding::processDoubleReplacingCallback (vst::AEffect*, double**, double**, int32_t) noexcept {}

void VstBinding::setParameterCallback (vst::AEffect*, int32_t, float) noexcept {}

float VstBinding::getParameterCallback (vst::AEffect*, int32_t) noexcept { return 0.0f; }

//==============================================================================
intptr_t VstBinding::dispatchEditor (int32_t opcode, void* ptr)
{
    // Hosts may make instances on one thread and drive their editors on another, as JUCE's own
    // Linux wrappers allow: whichever thread sends editor requests is the message thread.
    HostDrivenEventLoop::claimMessageThread();

    switch (opcode)
    {
        case effEditGetRect:
            return getEditorRect (ptr);

        case effEditOpen:
            // Any editor still open goes before the next is made. createEditorIfNeeded returns the
            // processor's active editor if there is one, so the old and the new holder would
            // otherwise both own the same object.
            destroyEditor();
            editorHolder = makeEditor();

            if (editorHolder == nullptr)
                return 0;

            editorHolder->attachToHostWindow (ptr);
            return 1;

        case effEditClose:
            destroyEditor();
            return 0;

        case effEditIdle:
            // Events go first, so that areas they mark for repainting can be painted in this same
            // call.
            HostDrivenEventLoop::processPendingEvents();

            if (editorHolder != nullptr)
                editorHolder->paintPendingAreas();

            return 0;

        default:
            return 0;
    }
}

// Measures the open editor, or else one made for the purpose and deleted again at once: an editor
// kept from here would be one that nothing shows, since effEditOpen builds its own.
intptr_t VstBinding::getEditorRect (void* ptr)
{
    if (ptr == nullptr)
        return 0;

    const auto measured = editorHolder == nullptr ? makeEditor() : nullptr;
    const auto* const editor = editorHolder != nullptr ? editorHolder.get() : measured.get();

    if (editor == nullptr)
        return 0;

    // The order is top, left, bottom, right, so height comes before width: an editor 640 wide and
    // 400 high gives 0, 0, 400, 640. The rectangle is a member because the host reads it after
    // this call has returned.
    editorRect = { 0, 0, (int16_t) editor->getHeight(), (int16_t) editor->getWidth() };
    *static_cast<vst::ERect**> (ptr) = &editorRect;
    return (intptr_t) &editorRect;
}

std::unique_ptr<VstEditorHolder> VstBinding::makeEditor()
{
    if (isShuttingDown || processor == nullptr)
        return {};

    // Owned from the start, so the editor is deleted if making the holder throws.
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditorIfNeeded());

    if (editor == nullptr)
        return {};

    return std::make_unique<VstEditorHolder> (*processor, std::move (editor));
}

// Does nothing without an open editor, so effEditClose may come twice or without an effEditOpen,
// and the destructor can call it in any state.
void VstBinding::destroyEditor() { editorHolder.reset(); }
