#include "state/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>

namespace
{
    struct Formatting
    {
        double value;
        const char* text;
    };

    const double inf = std::numeric_limits<double>::infinity();

    TEST (NumberText, WritesNineSignificantDigitsWithThreeDigitExponents)
    {
        const Formatting table[] = { { 1.0, "1" },
                                     { 0.0, "0" },
                                     { -0.0, "-0" },
                                     { 0.5, "0.5" },
                                     { -0.25, "-0.25" },
                                     { 1.0 / 3.0, "0.333333333" },
                                     { -0.70710678118654757, "-0.707106781" },
                                     { 0.1234567891, "0.123456789" },
                                     { 0.0001, "0.0001" },
                                     { 0.00001, "1e-005" },
                                     { 0.00000000001, "1e-011" },
                                     { 123456789.0, "123456789" },
                                     { 1234567890.0, "1.23456789e+009" },
                                     { 1e100, "1e+100" },
                                     { -1.5e-300, "-1.5e-300" },
                                     { 1.7976931348623157e308, "1.79769313e+308" },
                                     { 5e-324, "4.94065646e-324" },
                                     { -2.0, "-2" },
                                     { inf, "inf" },
                                     { -inf, "-inf" },
                                     { std::nan (""), "nan" } };

        for (const auto& row : table)
            EXPECT_EQ (NumberText::toText (row.value), juce::String (row.text)) << row.text;
    }

    struct Reading
    {
        const char* text;
        double value;
    };

    TEST (NumberText, ReadsTheLongestDecimalPrefix)
    {
        const Reading table[] = { { "0.25", 0.25 },
                                  { "  1.50 words", 1.5 },
                                  { "\t\n\v\f\r7", 7.0 },
                                  { "2.5abc", 2.5 },
                                  { "1,5", 1.0 },
                                  { "-2e-1", -0.2 },
                                  { "+3", 3.0 },
                                  { "-0", -0.0 },
                                  { ".5", 0.5 },
                                  { "5.", 5.0 },
                                  { "-.5e1", -5.0 },
                                  { "1e", 1.0 },
                                  { "1e+", 1.0 },
                                  { "1E2", 100.0 },
                                  { "0.1234567891", 0.1234567891 },
                                  { "1e-005", 0.00001 },
                                  { "1.23456789e+009", 1234567890.0 },
                                  { "1e-310", 1e-310 },
                                  { "1e999", inf },
                                  { "-1e999", -inf },
                                  { "1e-999", 0.0 },
                                  { "-1e-999", -0.0 },
                                  { "0e999999999999", 0.0 },
                                  { "", 0.0 },
                                  { "words", 0.0 },
                                  { ".", 0.0 },
                                  { "-", 0.0 },
                                  { "- 1", 0.0 },
                                  { "inf", 0.0 },
                                  { "-infinity", 0.0 },
                                  { "nan", 0.0 },
                                  { "0x10", 0.0 },
                                  { "\xc2\xa0"
                                    "1",
                                    0.0 } };

        for (const auto& row : table)
        {
            const auto read = NumberText::fromText (juce::String::fromUTF8 (row.text));
            EXPECT_EQ (read, row.value) << row.text;
            EXPECT_EQ (std::signbit (read), std::signbit (row.value)) << row.text;
        }
    }

    TEST (NumberText, OverflowAndUnderflowCountEveryDigit)
    {
        const std::string zeros (100000, '0');
        const std::pair<std::string, double> table[] = {
            { "1" + zeros + "e-200000", 0.0 },
            { "-1" + zeros + "e-200000", -0.0 },
            { "0." + zeros + "1e200000", inf },
            { "-0." + zeros + "1e200000", -inf },
            { "1" + zeros + "e-100000", 1.0 },
            { "0." + zeros + "1e100001", 1.0 },
            { "1" + zeros + "e-99000", inf },
            { "0." + zeros + "1e99000", 0.0 },
            { "1" + zeros + "e-1" + std::string (30, '0'), 0.0 },
            { "0." + zeros + "1e1" + std::string (30, '0'), inf },
        };

        for (const auto& [text, value] : table)
        {
            const auto read = NumberText::fromText (juce::String (text));
            EXPECT_EQ (read, value) << text.substr (0, 8) << "... (" << text.size() << " characters)";
            EXPECT_EQ (std::signbit (read), std::signbit (value)) << text.substr (0, 8);
        }
    }

    TEST (NumberText, StoredTextReadsBackWhatItWritesForNonFiniteValues)
    {
        EXPECT_EQ (NumberText::fromStoredText (NumberText::toText (inf)), inf);
        EXPECT_EQ (NumberText::fromStoredText (NumberText::toText (-inf)), -inf);
        EXPECT_TRUE (std::isnan (NumberText::fromStoredText (NumberText::toText (std::nan ("")))));
        EXPECT_EQ (NumberText::fromStoredText ("0.5"), 0.5);
        EXPECT_EQ (NumberText::fromStoredText ("INF"), 0.0);
        EXPECT_EQ (NumberText::fromStoredText (" inf"), 0.0);
    }

    TEST (NumberText, RoundTripKeepsNineSignificantDigits)
    {
        juce::Random random (42);

        for (int i = 0; i < 1000; ++i)
        {
            const auto value = (random.nextDouble() - 0.5) * std::pow (10.0, random.nextInt ({ -300, 300 }));
            const auto back = NumberText::fromText (NumberText::toText (value));
            EXPECT_NEAR (back, value, std::abs (value) * 5e-9) << value;
            EXPECT_EQ (NumberText::toText (back), NumberText::toText (value));
        }
    }
} // namespace
