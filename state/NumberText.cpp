#include "NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace
{
    const char* const infinityText = "inf";
    const char* const negativeInfinityText = "-inf";
    const char* const notANumberText = "nan";

    // C prints at least two exponent digits, but stored projects and preset files, written by
    // earlier releases and by other platforms' C runtimes, use three, and the text must
    // round-trip byte for byte.
    juce::String widenExponent (const char* begin, const char* end)
    {
        std::string text (begin, end);
        const auto e = text.find ('e');

        if (e != std::string::npos)
        {
            const auto digits = text.size() - (e + 2);

            if (digits < 3)
                text.insert (e + 2, 3 - digits, '0');
        }

        return juce::String (text);
    }

    // Beyond the digit count of any mantissa a String can hold, so that clamping an exponent here
    // never changes which way a long mantissa tips the magnitude.
    constexpr long long maxExponent = 1'000'000'000'000'000LL;

    bool isCSpace (juce::juce_wchar c) noexcept { return c == ' ' || (c >= '\t' && c <= '\r'); }

    bool isDigit (juce::juce_wchar c) noexcept { return c >= '0' && c <= '9'; }

    /** The longest decimal prefix of a text, as C's strtod would take it. */
    struct DecimalPrefix
    {
        std::string digits;           // sign, mantissa and exponent, ready for from_chars
        long long decimalMagnitude{}; // roughly log10 of the value; decides overflow against underflow
        bool negative{};

        explicit DecimalPrefix (juce::String::CharPointerType p)
        {
            while (isCSpace (*p))
                ++p;

            if (*p == '+' || *p == '-')
                negative = (p.getAndAdvance() == '-');

            if (negative)
                digits += '-';

            readMantissa (p);

            if (hasMantissa)
                readExponent (p);
        }

        bool isEmpty() const noexcept { return !hasMantissa; }

    private:
        bool hasMantissa = false;
        bool seenNonZero = false;

        void readMantissa (juce::String::CharPointerType& p)
        {
            for (; isDigit (*p); ++p)
                addMantissaDigit ((char) *p, true);

            if (*p != '.')
                return;

            const auto afterPoint = p + 1;

            if (!hasMantissa && !isDigit (*afterPoint))
                return;

            digits += '.';
            p = afterPoint;

            for (; isDigit (*p); ++p)
                addMantissaDigit ((char) *p, false);
        }

        void addMantissaDigit (char digit, bool beforePoint)
        {
            hasMantissa = true;
            digits += digit;
            seenNonZero = seenNonZero || digit != '0';

            if (beforePoint && seenNonZero)
                ++decimalMagnitude;
            else if (!beforePoint && !seenNonZero)
                --decimalMagnitude;
        }

        void readExponent (juce::String::CharPointerType& p)
        {
            if (*p != 'e' && *p != 'E')
                return;

            auto q = p + 1;
            const bool negativeExponent = (*q == '-');

            if (*q == '+' || *q == '-')
                ++q;

            if (!isDigit (*q))
                return;

            std::string exponent = negativeExponent ? "e-" : "e";
            long long value = 0;

            for (; isDigit (*q); ++q)
            {
                exponent += (char) *q;
                value = std::min (value * 10 + (*q - '0'), maxExponent);
            }

            digits += exponent;
            decimalMagnitude += negativeExponent ? -value : value;
            p = q;
        }
    };
} // namespace

juce::String NumberText::toText (double value)
{
    if (std::isnan (value))
        return notANumberText;

    if (std::isinf (value))
        return value > 0 ? infinityText : negativeInfinityText;

    char buffer[32];
    const auto result =
        std::to_chars (std::begin (buffer), std::end (buffer), value, std::chars_format::general, 9);
    return widenExponent (buffer, result.ptr);
}

double NumberText::fromText (const juce::String& text)
{
    const DecimalPrefix prefix (text.getCharPointer());

    if (prefix.isEmpty())
        return 0.0;

    double value = 0.0;
    const auto* const begin = prefix.digits.data();
    const auto result = std::from_chars (begin, begin + prefix.digits.size(), value);

    if (result.ec == std::errc::result_out_of_range)
    {
        value = prefix.decimalMagnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
        return prefix.negative ? -value : value;
    }

    return value;
}

double NumberText::fromStoredText (const juce::String& text)
{
    if (text == infinityText)
        return std::numeric_limits<double>::infinity();

    if (text == negativeInfinityText)
        return -std::numeric_limits<double>::infinity();

    if (text == notANumberText)
        return std::numeric_limits<double>::quiet_NaN();

    return fromText (text);
}
