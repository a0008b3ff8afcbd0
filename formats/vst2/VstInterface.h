/*
 * Declares the binary contract between host and plug-in: the host calls the entry function with
 * its callback and gets back an AEffect, whose function pointers it then calls. Opcodes select the
 * request in both directions, and the meaning of index, value, ptr and opt depends on the opcode.
 * The numbers and layouts are fixed by hosts that are already built, so none may be reordered,
 * resized or renumbered. The assertions at the end check the sizes of the records.
 */
#pragma once

#include <cstdint>

/** The VST 2.4 plug-in interface: the records, codes and flags that cross between a host and a
    plug-in library. Field order, sizes and calling convention are those of the binary interface
    that every VST 2.4 host expects.
*/
namespace vst
{
#if defined(_WIN32)
// Spelled out so that a build with another default calling convention still matches the host.
#define BRINDLE_VST_CALLBACK __cdecl
#else
#define BRINDLE_VST_CALLBACK
#endif

    // Declared ahead because the function types take a pointer to the record that in turn holds
    // them.
    struct AEffect;

    using HostCallback = intptr_t (BRINDLE_VST_CALLBACK*) (
        AEffect*, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);
    using DispatcherProc = intptr_t (BRINDLE_VST_CALLBACK*) (
        AEffect*, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);
    using ProcessProc = void (BRINDLE_VST_CALLBACK*) (AEffect*,
                                                      float** inputs,
                                                      float** outputs,
                                                      int32_t sampleFrames);
    using ProcessDoubleProc = void (BRINDLE_VST_CALLBACK*) (AEffect*,
                                                            double** inputs,
                                                            double** outputs,
                                                            int32_t sampleFrames);
    using SetParameterProc = void (BRINDLE_VST_CALLBACK*) (AEffect*, int32_t index, float value);
    using GetParameterProc = float (BRINDLE_VST_CALLBACK*) (AEffect*, int32_t index);
    using EntryProc = AEffect*(BRINDLE_VST_CALLBACK*) (HostCallback);

    // Puts the first character in the highest byte, whatever the machine's byte order: 'V', 's',
    // 't', 'P' are 0x56, 0x73, 0x74, 0x50 and give 0x56737450. Going through uint8_t keeps a
    // negative char from spreading its sign bits over the others, and uint32_t keeps the shift by
    // 24 out of the sign bit of an int.
    constexpr int32_t fourCharCode (char a, char b, char c, char d) noexcept
    {
        return (int32_t) (((uint32_t) (uint8_t) a << 24) | ((uint32_t) (uint8_t) b << 16)
                          | ((uint32_t) (uint8_t) c << 8) | (uint32_t) (uint8_t) d);
    }

    // The host looks for this value in the record's first field to tell that it was given an
    // effect.
    constexpr int32_t effectMagic = fourCharCode ('V', 's', 't', 'P');

    /** The index and value of the effVendorSpecific request by which hosts set the editor's scale
        factor, which comes in opt.
    */
    constexpr int32_t editorScaleIndex = fourCharCode ('P', 'r', 'e', 'S');
    constexpr int32_t editorScaleValue = fourCharCode ('A', 'e', 'C', 's');

    // The plug-in owns and fills this record, and the host reads its fields directly at any time,
    // without a call. Deprecated and reserved fields must stay, because they keep the later ones
    // at their offsets.
    struct AEffect
    {
        int32_t magic;
        DispatcherProc dispatcher;
        ProcessProc process; // accumulating; deprecated
        SetParameterProc setParameter;
        GetParameterProc getParameter;
        int32_t numPrograms;
        int32_t numParams;
        int32_t numInputs;
        int32_t numOutputs;
        int32_t flags;
        intptr_t reserved1;
        intptr_t reserved2;
        // The latency in samples, which hosts use for delay compensation.
        int32_t initialDelay;
        int32_t realQualities; // deprecated
        int32_t offQualities;  // deprecated
        float ioRatio;         // deprecated
        // For the plug-in's own use: VstBinding keeps its this pointer here and finds itself again
        // by it.
        void* object;
        void* user;
        int32_t uniqueID;
        int32_t version;
        ProcessProc processReplacing;
        ProcessDoubleProc processDoubleReplacing;
        char future[56];
    };

    // Single bits, combined with a bitwise or. The gaps between them belong to bits that are not
    // declared here.
    enum EffectFlags : int32_t
    {
        effFlagsHasEditor = 1 << 0,
        effFlagsCanReplacing = 1 << 4,
        effFlagsProgramChunks = 1 << 5,
        effFlagsIsSynth = 1 << 8,
        effFlagsNoSoundInStop = 1 << 9,
        effFlagsCanDoubleReplacing = 1 << 12
    };

    // Requests from the host to the plug-in. Values are written out because the numbering has
    // gaps. Being listed does not mean being handled: effSetProgram, for one, falls through to the
    // default answer 0.
    enum DispatcherOpcode : int32_t
    {
        effOpen = 0,
        effClose = 1,
        effSetProgram = 2,
        effGetProgram = 3,
        effSetProgramName = 4,
        effGetProgramName = 5,
        effGetParamLabel = 6,
        effGetParamDisplay = 7,
        effGetParamName = 8,
        effSetSampleRate = 10,
        effSetBlockSize = 11,
        effMainsChanged = 12,
        effEditGetRect = 13,
        effEditOpen = 14,
        effEditClose = 15,
        effEditIdle = 19,
        effIdentify = 22,
        effGetChunk = 23,
        effSetChunk = 24,
        effProcessEvents = 25,
        effCanBeAutomated = 26,
        effString2Parameter = 27,
        effGetProgramNameIndexed = 29,
        effGetInputProperties = 33,
        effGetOutputProperties = 34,
        effGetPlugCategory = 35,
        effSetSpeakerArrangement = 42,
        effSetBypass = 44,
        effGetEffectName = 45,
        effGetVendorString = 47,
        effGetProductString = 48,
        effGetVendorVersion = 49,
        effVendorSpecific = 50,
        effCanDo = 51,
        effGetTailSize = 52,
        effKeysRequired = 57,
        effGetVstVersion = 58,
        effGetCurrentMidiProgram = 63,
        effGetSpeakerArrangement = 69,
        effStartProcess = 71,
        effStopProcess = 72,
        effSetTotalSampleToProcess = 73,
        effSetProcessPrecision = 77,
        effGetNumMidiInputChannels = 78,
        effGetNumMidiOutputChannels = 79
    };

    // Requests the other way, from the plug-in through HostCallback. These numbers overlap with
    // the dispatcher's: 1 is effClose there but audioMasterVersion here.
    enum HostOpcode : int32_t
    {
        audioMasterAutomate = 0,
        audioMasterVersion = 1,
        audioMasterCurrentId = 2,
        audioMasterIdle = 3,
        audioMasterPinConnected = 4,
        audioMasterWantMidi = 6,
        audioMasterGetTime = 7,
        audioMasterSizeWindow = 15,
        audioMasterGetSampleRate = 16,
        audioMasterGetBlockSize = 17,
        audioMasterGetVendorString = 32,
        audioMasterGetProductString = 33,
        audioMasterGetVendorVersion = 34,
        audioMasterCanDo = 37,
        audioMasterUpdateDisplay = 42,
        audioMasterBeginEdit = 43,
        audioMasterEndEdit = 44
    };

    enum PinFlags : int32_t
    {
        kVstPinIsActive = 1 << 0,
        kVstPinIsStereo = 1 << 1,
        kVstPinUseSpeaker = 1 << 2
    };

    enum PlugCategory : int32_t
    {
        kPlugCategUnknown = 0,
        kPlugCategEffect = 1
    };

    // VstProcessing accepts the 32-bit value and refuses the 64-bit one.
    enum ProcessPrecision : int32_t
    {
        kVstProcessPrecision32 = 0,
        kVstProcessPrecision64 = 1
    };

    // Stands for VST 2.4, and is the answer to effGetVstVersion.
    constexpr int32_t kVstVersion = 2400;

    // The sizes of the text buffers that hosts hand over, terminator included, per request.
    constexpr int kVstMaxStringLength = 64;
    constexpr int kVstMaxEffectNameLen = 32;
    constexpr int kVstMaxVendorStrLen = 64;
    constexpr int kVstMaxProductStrLen = 64;
    constexpr int kVstMaxProgNameLen = 24;
    // Tight: 7 bytes of text and the terminator.
    constexpr int kVstMaxParamStrLen = 8;
    constexpr int kVstMaxLabelLength = 64;
    constexpr int kVstMaxShortLabelLength = 8;

    // The fields add up to 64 + 4 + 4 + 8 + 48 = 128 bytes, with no padding.
    struct VstPinProperties
    {
        char label[kVstMaxLabelLength];
        int32_t flags;
        int32_t arrangementType;
        char shortLabel[kVstMaxShortLabelLength];
        char future[48];
    };

    enum SpeakerArrangementType : int32_t
    {
        kSpeakerArrMono = 0,
        kSpeakerArrStereo = 1
    };

    enum SpeakerType : int32_t
    {
        kSpeakerL = 1,
        kSpeakerR = 2
    };

    // Four floats, the name, the type and the spare bytes: 16 + 64 + 4 + 28 = 112.
    struct VstSpeakerProperties
    {
        float azimuth;
        float elevation;
        float radius;
        float reserved;
        char name[64];
        int32_t type;
        char future[28];
    };

    /** Hosts allocate only numChannels speakers; read nothing beyond them. */
    struct VstSpeakerArrangement
    {
        int32_t type;
        int32_t numChannels;
        // Eight is only the declared size. The full record takes 8 + 8 * 112 = 904 bytes, but one
        // that a host allocated for two channels has just 8 + 2 * 112 = 232, so never copy a
        // host's record by sizeof.
        VstSpeakerProperties speakers[8];
    };

    // Edges in pixels, with top before left and bottom before right, so an editor at the origin is
    // { 0, 0, height, width }. Sixteen bits limit an edge to 32767.
    struct ERect
    {
        int16_t top;
        int16_t left;
        int16_t bottom;
        int16_t right;
    };

    // A changed field or packing setting stops the build here instead of corrupting memory shared
    // with a host.
    static_assert (sizeof (VstPinProperties) == 128);
    static_assert (sizeof (ERect) == 8);
    static_assert (sizeof (VstSpeakerProperties) == 112);
    static_assert (sizeof (VstSpeakerArrangement) == 904);
#if INTPTR_MAX == INT64_MAX
    // Checked for 64-bit builds only, as pointers and intptr_t change the size. There, padding
    // after magic and after flags brings the fields before future to 136 bytes, and 136 + 56 =
    // 192.
    static_assert (sizeof (AEffect) == 192);
#endif
} // namespace vst
