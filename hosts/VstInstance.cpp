/*
 * Wraps an AEffect for the host side: nearly everything goes through dispatch() to the plug-in's
 * dispatcher, while audio calls its processReplacing pointer directly. The object's lifetime spans
 * effOpen to effClose, and resume() and suspend() bracket processing in between.
 */
#include "VstInstance.h"

#include "EditorIdleLoop.h"

VstInstance::VstInstance (vst::AEffect& e)
    : effect (e)
{
    dispatch (vst::effOpen);
}

// effClose ends the effect's life, so a reference from getEffect() must not be used after this.
VstInstance::~VstInstance() { dispatch (vst::effClose); }

intptr_t VstInstance::dispatch (int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) const
{
    return effect.dispatcher (&effect, opcode, index, value, ptr, opt);
}

std::string VstInstance::getString (int32_t opcode) const
{
    // The extra zeroed byte keeps the text terminated even if the plug-in fills all
    // kVstMaxStringLength characters.
    char buffer[vst::kVstMaxStringLength + 1] = {};
    dispatch (opcode, 0, 0, buffer);
    return buffer;
}

std::vector<unsigned char> VstInstance::getChunk (bool program) const
{
    // The plug-in points data at memory it owns, so the bytes are copied out and not freed. Index
    // 1 asks for the current program, 0 for the whole bank.
    void* data = nullptr;
    const auto size = dispatch (vst::effGetChunk, program ? 1 : 0, 0, &data);

    if (data == nullptr || size <= 0)
        return {};

    const auto* const bytes = static_cast<const unsigned char*> (data);
    return { bytes, bytes + size };
}

void VstInstance::setChunk (const std::vector<unsigned char>& chunk, bool program) const
{
    // The plug-in only reads the bytes; the interface has no const.
    dispatch (vst::effSetChunk,
              program ? 1 : 0,
              (intptr_t) chunk.size(),
              const_cast<unsigned char*> (chunk.data()));
}

void VstInstance::processReplacing (float** inputs, float** outputs, int32_t sampleFrames) const
{
    effect.processReplacing (&effect, inputs, outputs, sampleFrames);
}

void VstInstance::resume (double sampleRate, int blockSize) const
{
    // Rate and block size go first, since the plug-in prepares for them when effMainsChanged
    // switches it on. The rate travels in the float argument, the block size in the integer one.
    dispatch (vst::effSetSampleRate, 0, 0, nullptr, (float) sampleRate);
    dispatch (vst::effSetBlockSize, 0, blockSize);
    dispatch (vst::effMainsChanged, 0, 1);
}

void VstInstance::suspend() const { dispatch (vst::effMainsChanged, 0, 0); }

intptr_t VstInstance::setEditorScale (float factor) const
{
    return dispatch (vst::effVendorSpecific, vst::editorScaleIndex, vst::editorScaleValue, nullptr, factor);
}

void VstInstance::idleEditorFor (std::chrono::milliseconds duration) const
{
    EditorIdleLoop::runFor (duration, [this] { dispatch (vst::effEditIdle); });
}
