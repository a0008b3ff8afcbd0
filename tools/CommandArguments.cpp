/*
 * Sorts a command's words into positional arguments and option values once, in the constructor,
 * and converts them when a getter asks. Errors go through ConsoleApplication::fail(), which
 * throws, so an object that exists has the expected number of positional arguments and only
 * options its command knows.
 */
#include "CommandArguments.h"

CommandArguments::CommandArguments (const juce::ArgumentList& arguments,
                                    const juce::String& usage,
                                    int numPositional,
                                    const juce::StringArray& optionNames)
    : usageLine ("usage: brindle-host " + usage)
{
    // Starts at 1 because index 0 is the command word.
    for (int i = 1; i < arguments.size(); ++i)
    {
        const auto text = arguments[i].text;

        if (!text.startsWith ("--"))
        {
            positional.add (text);
            continue;
        }

        // Refuses an unknown option, a repeated one and one with no word after it. "--block=256"
        // is unknown too, as the value must be a separate word.
        if (!optionNames.contains (text) || options.containsKey (text) || i + 1 >= arguments.size())
            failWithUsage();

        // The increment steps onto the value, so for "--block 256" the loop goes on after 256 and
        // does not count it as positional.
        options.set (text, arguments[++i].text);
    }

    if (positional.size() != numPositional)
        failWithUsage();
}

juce::File CommandArguments::getFile (int index) const
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (positional[index]);
}

juce::String CommandArguments::getOption (const juce::String& name) const { return options[name]; }

int CommandArguments::getIntegerOption (const juce::String& name,
                                        int defaultValue,
                                        int minimum,
                                        int maximum) const
{
    const auto text = getOption (name);

    if (text.isEmpty())
        return defaultValue;

    const auto value = text.getLargeIntValue();

    // The parser alone would read "512k" as 512, so other characters are refused, signs included.
    // Ten digits are enough for the largest int, 2147483647, and always fit the 64-bit value,
    // which makes the range test and the later cast reliable.
    if (!text.containsOnly ("0123456789") || text.length() > 10 || value < minimum || value > maximum)
        juce::ConsoleApplication::fail (name + " needs a whole number from " + juce::String (minimum) + " to "
                                        + juce::String (maximum) + ", not '" + text + "'");

    return (int) value;
}

double
    CommandArguments::getPositiveOption (const juce::String& name, double defaultValue, double maximum) const
{
    const auto text = getOption (name);

    if (text.isEmpty())
        return defaultValue;

    const auto value = text.getDoubleValue();

    if (!text.containsOnly ("0123456789.") || !(value > 0.0 && value <= maximum))
        juce::ConsoleApplication::fail (name + " needs a number above 0 and at most " + juce::String (maximum)
                                        + ", not '" + text + "'");

    return value;
}

void CommandArguments::failWithUsage() const { juce::ConsoleApplication::fail (usageLine); }
