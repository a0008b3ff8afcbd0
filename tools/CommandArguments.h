#pragma once

#include <juce_core/juce_core.h>

/** The arguments of one command of the command-line host: its positional arguments and its
    options, each option followed by a value. Anything that does not fit the command's usage
    ends the program with the usage line.
*/
class CommandArguments
{
public:
    /** The usage names the command and its arguments, e.g. "info LIB"; the first argument is
        the command itself.
    */
    CommandArguments (const juce::ArgumentList& arguments,
                      const juce::String& usage,
                      int numPositional,
                      const juce::StringArray& optionNames = {});

    /** A positional argument as a file, relative to the working directory. */
    juce::File getFile (int index) const;

    /** The value of an option, or an empty text if it was not given. */
    juce::String getOption (const juce::String& name) const;

    /** An option's value as a whole number within the limits, or the default if it was not given. */
    int getIntegerOption (const juce::String& name, int defaultValue, int minimum, int maximum) const;

    /** An option's value as a decimal number above 0 and at most the maximum. */
    double getPositiveOption (const juce::String& name, double defaultValue, double maximum) const;

    /** Ends the command with the usage line. */
    void failWithUsage() const;

private:
    juce::String usageLine;
    juce::StringArray positional;
    juce::StringPairArray options;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CommandArguments)
};
