#pragma once

#include "formats/vst2/VstInterface.h"

#include <chrono>
#include <string>
#include <vector>

/** One plug-in instance seen from the host side. Sends effClose when destroyed. */
class VstInstance
{
public:
    explicit VstInstance (vst::AEffect& effect);
    ~VstInstance();

    vst::AEffect& getEffect() const noexcept { return effect; }

    intptr_t dispatch (
        int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr, float opt = 0.0f) const;

    /** A string request such as effGetEffectName, read from a zeroed buffer. */
    std::string getString (int32_t opcode) const;

    std::vector<unsigned char> getChunk (bool program = false) const;
    void setChunk (const std::vector<unsigned char>& chunk, bool program = false) const;

    void processReplacing (float** inputs, float** outputs, int32_t sampleFrames) const;

    /** Sample rate, block size and effMainsChanged, as a host does before playing. */
    void resume (double sampleRate, int blockSize) const;
    void suspend() const;

    /** The editor's scale factor, as hosts on high-density screens send it: effVendorSpecific's
        'PreS' request. The plug-in's answer: 1 if it took the factor, 0 if not. */
    intptr_t setEditorScale (float factor) const;

    /** Sends effEditIdle every few milliseconds for the duration, as a host's UI loop does. */
    void idleEditorFor (std::chrono::milliseconds duration) const;

    VstInstance (const VstInstance&) = delete;
    VstInstance& operator= (const VstInstance&) = delete;

private:
    vst::AEffect& effect;
};
