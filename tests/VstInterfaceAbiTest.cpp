// Our VST 2.4 interface layer against fst's independent description of the same binary interface.
#include "formats/vst2/VstInterface.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace
{
    // fst's header makes kVstVersion a macro, which hides ours once it is in.
    constexpr auto ourVstVersion = vst::kVstVersion;
} // namespace

#include <pluginterfaces/vst2.x/aeffectx.h>

namespace
{
    // One row of a comparison: an offset, size or constant from the vst namespace beside fst's.
    // Both numbers are long long so that size_t offsets and int-sized constants share one table.
    // Brace initialisation refuses to narrow a size_t unless it is a constant that fits, so those
    // rows must be known at compile time.
    struct Pair
    {
        // Points at a string literal, which lives as long as the program, so a row owns nothing.
        const char* name;
        long long ours;
        long long fst;
    };

    // clang-format off
#define BRINDLE_SAME_OFFSET(record, field) { #record "::" #field, offsetof (vst::record, field), offsetof (::record, field) }
// A row for a constant both sides spell alike. The # operator takes the name as written, but the
// other two uses are expanded first when the name is a macro, so kVstVersion here would no longer
// name ours. Such a name, or one that fst spells differently, needs a row written by hand.
#define BRINDLE_SAME_VALUE(name) { #name, vst::name, ::name }
    // clang-format on

    void expectPairsEqual (const std::initializer_list<Pair>& pairs)
    {
        // EXPECT_EQ lets the loop go on after a mismatch, so one run reports each row that
        // differs. The streamed name is needed because all rows fail at this same source line.
        for (const auto& p : pairs)
            EXPECT_EQ (p.ours, p.fst) << p.name;
    }

    // The compiler never compares the two sets of records, as they live in different namespaces.
    // An offset depends on the size and alignment of the fields before it, so a widened field
    // shows in the rows after it unless padding takes up the difference. Types are not compared:
    // fields of equal size and alignment pass whatever they hold.
    TEST (VstInterfaceAbi, RecordsHaveFstsFieldOffsets)
    {
        // Three AEffect rows are written out because fst calls those fields resvd1, resvd2 and
        // float1. The sizeof rows cover what offsets cannot show: a wider last field or padding at
        // the end, which would shift the later elements of an array of such records.
        expectPairsEqual (
            { BRINDLE_SAME_OFFSET (AEffect, magic),
              BRINDLE_SAME_OFFSET (AEffect, dispatcher),
              BRINDLE_SAME_OFFSET (AEffect, process),
              BRINDLE_SAME_OFFSET (AEffect, setParameter),
              BRINDLE_SAME_OFFSET (AEffect, getParameter),
              BRINDLE_SAME_OFFSET (AEffect, numPrograms),
              BRINDLE_SAME_OFFSET (AEffect, numParams),
              BRINDLE_SAME_OFFSET (AEffect, numInputs),
              BRINDLE_SAME_OFFSET (AEffect, numOutputs),
              BRINDLE_SAME_OFFSET (AEffect, flags),
              BRINDLE_SAME_OFFSET (AEffect, initialDelay),
              BRINDLE_SAME_OFFSET (AEffect, object),
              BRINDLE_SAME_OFFSET (AEffect, user),
              BRINDLE_SAME_OFFSET (AEffect, uniqueID),
              BRINDLE_SAME_OFFSET (AEffect, version),
              BRINDLE_SAME_OFFSET (AEffect, processReplacing),
              BRINDLE_SAME_OFFSET (AEffect, processDoubleReplacing),
              { "AEffect::reserved1", offsetof (vst::AEffect, reserved1), offsetof (::AEffect, resvd1) },
              { "AEffect::reserved2", offsetof (vst::AEffect, reserved2), offsetof (::AEffect, resvd2) },
              { "AEffect::ioRatio", offsetof (vst::AEffect, ioRatio), offsetof (::AEffect, float1) },
              BRINDLE_SAME_OFFSET (VstPinProperties, label),
              BRINDLE_SAME_OFFSET (VstPinProperties, flags),
              BRINDLE_SAME_OFFSET (VstPinProperties, arrangementType),
              BRINDLE_SAME_OFFSET (VstPinProperties, shortLabel),
              BRINDLE_SAME_OFFSET (ERect, top),
              BRINDLE_SAME_OFFSET (ERect, left),
              BRINDLE_SAME_OFFSET (ERect, bottom),
              BRINDLE_SAME_OFFSET (ERect, right),
              { "sizeof ERect", sizeof (vst::ERect), sizeof (::ERect) },
              BRINDLE_SAME_OFFSET (VstSpeakerProperties, name),
              BRINDLE_SAME_OFFSET (VstSpeakerProperties, type),
              BRINDLE_SAME_OFFSET (VstSpeakerArrangement, numChannels),
              BRINDLE_SAME_OFFSET (VstSpeakerArrangement, speakers),
              { "sizeof VstSpeakerProperties",
                sizeof (vst::VstSpeakerProperties),
                sizeof (::VstSpeakerProperties) },
              { "sizeof VstSpeakerArrangement",
                sizeof (vst::VstSpeakerArrangement),
                sizeof (::VstSpeakerArrangement) } });

        // fst leaves out the reserved tails, which only the plug-in's side of a record needs.
        EXPECT_EQ (sizeof (vst::AEffect), sizeof (::AEffect) + sizeof (vst::AEffect::future));
        // Ours must be larger by exactly the future member, with no padding added. If fst's record
        // had 60 bytes and the tail 4, ours would have to measure 64.
        EXPECT_EQ (sizeof (vst::VstPinProperties),
                   sizeof (::VstPinProperties) + sizeof (vst::VstPinProperties::future));
    }

    // These numbers cross the binary boundary as plain integers, so a wrong opcode would still
    // compile and be taken for another request at run time. Four rows are written by hand:
    // kVstVersion uses the copy taken before fst's include, and effectMagic and the two label
    // lengths have other names in fst. A constant without a row is not compared, so a new one
    // needs its own.
    TEST (VstInterfaceAbi, ConstantsHaveFstsValues)
    {
        // Only what fst has pinned down: it gives its unknown names made-up values.
        expectPairsEqual (
            { { "effectMagic", vst::effectMagic, kEffectMagic },
              { "kVstVersion", ourVstVersion, kVstVersion },
              BRINDLE_SAME_VALUE (effFlagsHasEditor),
              BRINDLE_SAME_VALUE (effFlagsCanReplacing),
              BRINDLE_SAME_VALUE (effFlagsProgramChunks),
              BRINDLE_SAME_VALUE (effFlagsIsSynth),
              BRINDLE_SAME_VALUE (effFlagsNoSoundInStop),
              BRINDLE_SAME_VALUE (effFlagsCanDoubleReplacing),
              BRINDLE_SAME_VALUE (effOpen),
              BRINDLE_SAME_VALUE (effClose),
              BRINDLE_SAME_VALUE (effSetProgram),
              BRINDLE_SAME_VALUE (effGetProgram),
              BRINDLE_SAME_VALUE (effSetProgramName),
              BRINDLE_SAME_VALUE (effGetProgramName),
              BRINDLE_SAME_VALUE (effGetParamLabel),
              BRINDLE_SAME_VALUE (effGetParamDisplay),
              BRINDLE_SAME_VALUE (effGetParamName),
              BRINDLE_SAME_VALUE (effSetSampleRate),
              BRINDLE_SAME_VALUE (effSetBlockSize),
              BRINDLE_SAME_VALUE (effMainsChanged),
              BRINDLE_SAME_VALUE (effEditGetRect),
              BRINDLE_SAME_VALUE (effEditOpen),
              BRINDLE_SAME_VALUE (effEditClose),
              BRINDLE_SAME_VALUE (effEditIdle),
              BRINDLE_SAME_VALUE (effIdentify),
              BRINDLE_SAME_VALUE (effGetChunk),
              BRINDLE_SAME_VALUE (effSetChunk),
              BRINDLE_SAME_VALUE (effProcessEvents),
              BRINDLE_SAME_VALUE (effCanBeAutomated),
              BRINDLE_SAME_VALUE (effString2Parameter),
              BRINDLE_SAME_VALUE (effGetProgramNameIndexed),
              BRINDLE_SAME_VALUE (effGetInputProperties),
              BRINDLE_SAME_VALUE (effGetOutputProperties),
              BRINDLE_SAME_VALUE (effGetPlugCategory),
              BRINDLE_SAME_VALUE (effSetSpeakerArrangement),
              BRINDLE_SAME_VALUE (effGetEffectName),
              BRINDLE_SAME_VALUE (effGetVendorString),
              BRINDLE_SAME_VALUE (effGetProductString),
              BRINDLE_SAME_VALUE (effGetVendorVersion),
              BRINDLE_SAME_VALUE (effVendorSpecific),
              BRINDLE_SAME_VALUE (effCanDo),
              BRINDLE_SAME_VALUE (effGetVstVersion),
              BRINDLE_SAME_VALUE (effGetCurrentMidiProgram),
              BRINDLE_SAME_VALUE (effGetSpeakerArrangement),
              BRINDLE_SAME_VALUE (effStartProcess),
              BRINDLE_SAME_VALUE (effStopProcess),
              BRINDLE_SAME_VALUE (effSetTotalSampleToProcess),
              BRINDLE_SAME_VALUE (effSetProcessPrecision),
              BRINDLE_SAME_VALUE (audioMasterAutomate),
              BRINDLE_SAME_VALUE (audioMasterVersion),
              BRINDLE_SAME_VALUE (audioMasterCurrentId),
              BRINDLE_SAME_VALUE (audioMasterWantMidi),
              BRINDLE_SAME_VALUE (audioMasterGetTime),
              BRINDLE_SAME_VALUE (audioMasterSizeWindow),
              BRINDLE_SAME_VALUE (audioMasterGetSampleRate),
              BRINDLE_SAME_VALUE (audioMasterGetBlockSize),
              BRINDLE_SAME_VALUE (audioMasterGetVendorString),
              BRINDLE_SAME_VALUE (audioMasterGetProductString),
              BRINDLE_SAME_VALUE (audioMasterGetVendorVersion),
              BRINDLE_SAME_VALUE (audioMasterCanDo),
              BRINDLE_SAME_VALUE (audioMasterBeginEdit),
              BRINDLE_SAME_VALUE (audioMasterEndEdit),
              BRINDLE_SAME_VALUE (kPlugCategUnknown),
              BRINDLE_SAME_VALUE (kPlugCategEffect),
              BRINDLE_SAME_VALUE (kVstProcessPrecision32),
              BRINDLE_SAME_VALUE (kVstProcessPrecision64),
              BRINDLE_SAME_VALUE (kSpeakerArrMono),
              BRINDLE_SAME_VALUE (kSpeakerArrStereo),
              BRINDLE_SAME_VALUE (kSpeakerL),
              BRINDLE_SAME_VALUE (kSpeakerR),
              { "kVstMaxLabelLength", vst::kVstMaxLabelLength, kVstMaxLabelLen },
              { "kVstMaxShortLabelLength", vst::kVstMaxShortLabelLength, kVstMaxShortLabelLen } });
    }
} // namespace

namespace
{
    // Looks only at the record at global scope. sizeof counts an array at its declared length, so
    // a declaration with one speaker would come out seven VstSpeakerProperties short of the sum.
    // RecordsHaveFstsFieldOffsets holds our record to the same size, so together the two tests
    // give ours room for eight as well.
    TEST (VstInterfaceAbi, MappingGivesTheSpeakerArrangementItsEightSpeakers)
    {
        // JUCE's host allocates and copies this record as the SDK's, with eight speakers.
        EXPECT_EQ (sizeof (::VstSpeakerArrangement),
                   offsetof (::VstSpeakerArrangement, speakers) + 8 * sizeof (::VstSpeakerProperties));
    }
} // namespace
