/*
 * Builds a text report on a plug-in from two sources: fields read straight from its effect
 * structure, and answers to opcodes sent through the instance. describe() lays out the lines, and
 * the helpers below turn flags and IDs into readable text.
 */
#include "EffectInfo.h"

namespace
{
    struct FlagName
    {
        int32_t flag;
        const char* name;
    };

    // describeFlags() lists names in the order of this table. A flag left out of it is reported as
    // unknown.
    constexpr FlagName flagNames[] = { { vst::effFlagsHasEditor, "HasEditor" },
                                       { vst::effFlagsCanReplacing, "CanReplacing" },
                                       { vst::effFlagsProgramChunks, "ProgramChunks" },
                                       { vst::effFlagsIsSynth, "IsSynth" },
                                       { vst::effFlagsNoSoundInStop, "NoSoundInStop" },
                                       { vst::effFlagsCanDoubleReplacing, "CanDoubleReplacing" } };

    // A negative value shows its 32-bit pattern, so -1 becomes 0xffffffff.
    juce::String hex (int32_t value) { return "0x" + juce::String::toHexString (value); }

    juce::String line (const juce::String& name, const juce::String& value)
    {
        // The longest label, "vendor version:", has 15 characters, so a width of 16 lines up the
        // values and keeps at least one space before them.
        return (name + ":").paddedRight (' ', 16) + value + "\n";
    }
} // namespace

juce::String EffectInfo::describe (const VstInstance& instance)
{
    const auto& effect = instance.getEffect();
    // Some opcodes answer with their return value and others by filling in a string, hence two
    // helpers.
    const auto number = [&instance] (int32_t opcode) { return juce::String (instance.dispatch (opcode)); };
    const auto text = [&instance] (int32_t opcode) { return juce::String (instance.getString (opcode)); };

    return line ("effect name", text (vst::effGetEffectName))
           + line ("vendor", text (vst::effGetVendorString))
           + line ("product", text (vst::effGetProductString))
           + line ("vendor version", number (vst::effGetVendorVersion))
           + line ("unique id", "'" + fourCharacters (effect.uniqueID) + "' (" + hex (effect.uniqueID) + ")")
           + line ("version", juce::String (effect.version))
           + line ("VST version", number (vst::effGetVstVersion))
           + line ("category", number (vst::effGetPlugCategory))
           + line ("inputs", juce::String (effect.numInputs))
           + line ("outputs", juce::String (effect.numOutputs))
           + line ("parameters", juce::String (effect.numParams))
           + line ("programs", juce::String (effect.numPrograms))
           + line ("initial delay", juce::String (effect.initialDelay))
           + line ("flags",
                   juce::String (effect.flags) + " (" + hex (effect.flags)
                       + "): " + describeFlags (effect.flags));
}

juce::String EffectInfo::describeFlags (int32_t flags)
{
    juce::StringArray names;
    // Starts with all the flags and loses those the table knows, so what remains has no name. For
    // 0x411 the names are HasEditor (0x1) and CanReplacing (0x10), and the rest gives "unknown
    // 0x400".
    auto unknown = flags;

    for (const auto& f : flagNames)
    {
        if ((flags & f.flag) != 0)
            names.add (f.name);

        unknown &= ~f.flag;
    }

    if (unknown != 0)
        names.add ("unknown " + hex (unknown));

    return names.isEmpty() ? "none" : names.joinIntoString (" ");
}

juce::String EffectInfo::fourCharacters (int32_t id)
{
    juce::String result;

    // Takes the bytes from the top down: 0x41622031 gives "A", "b", a space and "1". Bytes outside
    // printable ASCII become "?", so the result has four characters for any ID.
    for (int shift = 24; shift >= 0; shift -= 8)
    {
        const auto c = (juce::juce_wchar) (((uint32_t) id >> shift) & 0xff);
        result += c >= 0x20 && c < 0x7f ? juce::String::charToString (c) : juce::String ("?");
    }

    return result;
}
