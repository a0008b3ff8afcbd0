#pragma once

#include <cstdint>

/** The dispatcher's answers that are the same for every instance: the plug-in's names, version and
    category, what it can do, and the empty answers of a plug-in without programs, parameters, MIDI,
    bypass or tail.
*/
struct VstFixedAnswers
{
    /** The answer to the request; 0 for every request not named above. */
    static intptr_t answer (int32_t opcode, void* ptr);
};
