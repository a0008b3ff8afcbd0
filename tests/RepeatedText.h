#pragma once

#include <string>

/** The part written the number of times over: the huge inputs of the hostile-data tests. Standard
    library only, for test executables with or without JUCE.
*/
inline std::string repeated (const std::string& part, int times)
{
    std::string text;

    for (int i = 0; i < times; ++i)
        text += part;

    return text;
}
