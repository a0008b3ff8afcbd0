/*
 * Presents one processor to a VST 2.4 host as an AEffect record with C callbacks. createInstance()
 * checks the host and builds the binding, whose constructor fills the record. Each dispatcher call
 * finds its binding again through the record's object field, then dispatch() passes the request to
 * the processing, chunk, editor or speaker part, or to the fixed answers. Audio goes straight to
 * the processing part, which shares the processor with the others. The instance lives until
 * effClose deletes it.
 */
#include "VstBinding.h"

#include "VstFixedAnswers.h"
#include "core/BrindleAudioProcessor.h"
#include "core/BrindleIdentity.h"
#include "embedding/SharedGuiServices.h"

using namespace vst;

//==============================================================================
std::unique_ptr<BrindleAudioProcessor> VstBinding::makeBrindleProcessor()
{
    return std::make_unique<BrindleAudioProcessor>();
}

// Nothing may throw across the C boundary into the host, so a failure at any step ends as a null
// record.
vst::AEffect* VstBinding::createInstance (vst::HostCallback host, ProcessorFactory makeProcessor) noexcept
{
    try
    {
        // The host is asked for its version before a record exists, hence the null effect
        // argument. An answer of 0 counts as no usable host. The null test must stay first, since
        // the second test calls the pointer.
        if (host == nullptr || host (nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0)
            return nullptr;

        // The processor is made inside the lambda, so it is not built until makeUser() runs it.
        auto* const binding = SharedGuiServices::makeUser (
            [host, makeProcessor] { return new VstBinding (host, makeProcessor()); });
        // The host holds only the address of this member, so the binding must stay where it is
        // until effClose.
        return &binding->effect;
    }
    catch (...)
    {
    }

    return nullptr;
}

// Members are initialised in the header's order, not this list's: the processor has to exist
// before the parts that take a reference to it. The record starts zeroed, so the fields not set
// here stay 0.
VstBinding::VstBinding (vst::HostCallback host, std::unique_ptr<BrindleAudioProcessor> p)
    : processor (std::move (p))
    , processing (effect, host, *processor)
    , chunk (*processor)
    , editor (*processor)
{
    effect.magic = effectMagic;
    effect.dispatcher = dispatcherCallback;
    effect.process = processCallback;
    effect.setParameter = setParameterCallback;
    effect.getParameter = getParameterCallback;
    effect.processReplacing = processReplacingCallback;
    effect.processDoubleReplacing = processDoubleReplacingCallback;
    effect.object = this;
    effect.ioRatio = 1.0f;
    effect.numPrograms = processor->getNumPrograms();
    effect.numParams = processor->getParameters().size();

    // Must come before the channel counts are copied into the record below. Rate 0.0 and block
    // size 0 only hold the place until resume() sets the real ones.
    processor->setPlayConfigDetails (VstSpeakerLayout::numChannels, VstSpeakerLayout::numChannels, 0.0, 0);

    // Adds up to 1 + 16 + 32 + 512 = 561. A flag added here promises the host that the matching
    // callback or request works.
    effect.flags = effFlagsHasEditor | effFlagsCanReplacing | effFlagsProgramChunks | effFlagsNoSoundInStop;
    effect.version = BrindleIdentity::version;
    // The plug-in code, so that every format shows the same plug-in ID.
    effect.uniqueID = fourCharCode (BrindleIdentity::pluginCode[0],
                                    BrindleIdentity::pluginCode[1],
                                    BrindleIdentity::pluginCode[2],
                                    BrindleIdentity::pluginCode[3]);
    effect.numInputs = processor->getTotalNumInputChannels();
    effect.numOutputs = processor->getTotalNumOutputChannels();
    effect.initialDelay = processor->getLatencySamples();
}

// No request gets in while the members go.
VstBinding::~VstBinding() { isShuttingDown = true; }

VstBinding* VstBinding::bindingOf (vst::AEffect* e) noexcept
{
    return e != nullptr ? static_cast<VstBinding*> (e->object) : nullptr;
}

//==============================================================================
intptr_t VstBinding::dispatcherCallback (
    vst::AEffect* e, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) noexcept
{
    auto* const binding = bindingOf (e);

    // Also turns away requests that arrive while the destructor runs.
    if (binding == nullptr || binding->isShuttingDown)
        return 0;

    try
    {
        // Handled here and not in dispatch(), because it deletes the binding that dispatch() would
        // be running on. Nothing may touch the binding or its record afterwards.
        if (opcode == effClose)
        {
            SharedGuiServices::deleteUser (binding);
            return 1;
        }

        return binding->dispatch (opcode, index, value, ptr, opt);
    }
    catch (...)
    {
        return 0;
    }
}

// May throw; dispatcherCallback() turns that into the answer 0.
intptr_t VstBinding::dispatch (int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt)
{
    switch (opcode)
    {
        case effGetProgram:
            return processor->getCurrentProgram();

        case effSetSampleRate:
            // Only stored, like the block size below; both take effect at the next resume.
            processing.setSampleRate (opt);
            return 0;

        case effSetBlockSize:
            processing.setBlockSize (value);
            return 0;

        case effMainsChanged:
            setMainsOn (value != 0);
            return 0;

        case effEditGetRect:
        case effEditOpen:
        case effEditClose:
        case effEditIdle:
            return editor.dispatch (opcode, ptr);

        case effVendorSpecific:
            // Both codes must match, as other vendor requests share this opcode. The factor itself
            // comes in opt.
            if (index == editorScaleIndex && value == editorScaleValue)
                return editor.setHostScale (opt);

            return VstFixedAnswers::answer (opcode, ptr);

        case effGetChunk:
            // Here ptr is where the host wants the chunk's address written, whereas for
            // effSetChunk it is the data itself and value is its size in bytes.
            return chunk.get (index != 0, static_cast<void**> (ptr));

        case effSetChunk:
            return chunk.set (index != 0, ptr, value);

        case effGetInputProperties:
        case effGetOutputProperties:
            return VstSpeakerLayout::getPinProperties (*processor,
                                                       opcode == effGetInputProperties,
                                                       index,
                                                       ptr);

        case effSetSpeakerArrangement:
            // This request carries two pointers: value holds the input arrangement as an integer,
            // and ptr the output arrangement.
            return VstSpeakerLayout::setArrangement (value, ptr);

        case effGetSpeakerArrangement:
            return speakers.getArrangement (value, ptr);

        case effSetTotalSampleToProcess:
            // Echoed back to the host; nothing is stored.
            return value;

        case effSetProcessPrecision:
            return processing.acceptsPrecision (value) ? 1 : 0;

        default:
            return VstFixedAnswers::answer (opcode, ptr);
    }
}

void VstBinding::setMainsOn (bool on)
{
    if (!on)
    {
        processing.suspend();
        return;
    }

    // Comes before the latency is copied, because preparing the processor may change it.
    processing.resume();
    // The host reads the record without a lock, so only its dispatcher thread writes it.
    effect.initialDelay = processor->getLatencySamples();
}

//==============================================================================
void VstBinding::processReplacingCallback (vst::AEffect* e,
                                           float** inputs,
                                           float** outputs,
                                           int32_t sampleFrames) noexcept
{
    if (auto* const binding = bindingOf (e); binding != nullptr && !binding->isShuttingDown)
        binding->processing.processReplacing (inputs, outputs, sampleFrames);
}

// The accumulating and double-precision calls are not offered in the flags; they leave the output alone.
void VstBinding::processCallback (vst::AEffect*, float**, float**, int32_t) noexcept {}

void VstBinding::processDoubleReplacingCallback (vst::AEffect*, double**, double**, int32_t) noexcept {}

// Changes are dropped, and the getter below answers 0 for every index. State travels through the
// chunk requests instead.
void VstBinding::setParameterCallback (vst::AEffect*, int32_t, float) noexcept {}

float VstBinding::getParameterCallback (vst::AEffect*, int32_t) noexcept { return 0.0f; }
