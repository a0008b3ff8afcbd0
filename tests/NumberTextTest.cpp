/*
 * Pins down how NumberText turns doubles into text and back. Two tables, one for writing and one
 * for reading, are checked first in the locale the program runs in, then again under a global
 * locale with a decimal comma, against results recorded in the "C" locale. CommaLocale finds or
 * builds that locale, and ScopedGlobalLocale switches to it and back. The switch affects the whole
 * process, so it has to be undone before other tests run.
 */
#include "state/NumberText.h"
#include "tests/TempFolder.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <locale>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace
{
    // A number and the text it must become; the text also labels a failure.
    struct Formatting
    {
        double value;
        const char* text;
    };

    const double inf = std::numeric_limits<double>::infinity();

    // Rows on either side of a limit show the rule. 123456789 has nine digits and is written in
    // full, while 1234567890 has ten and becomes 1.23456789e+009; 0.0001 stays plain, while
    // 0.00001 becomes 1e-005. Trailing zeros are dropped, minus zero keeps its sign, and exponents
    // are padded to three digits.
    const Formatting formattingRows[] = { { 1.0, "1" },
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

    TEST (NumberText, WritesNineSignificantDigitsWithThreeDigitExponents)
    {
        for (const auto& row : formattingRows)
            EXPECT_EQ (NumberText::toText (row.value), juce::String (row.text)) << row.text;
    }

    struct Reading
    {
        const char* text;
        double value;
    };

    // Reading skips leading ASCII white space and stops at the first character that cannot
    // continue a decimal number: "1,5" gives 1, and "1e+" gives 1 because the exponent has no
    // digits. Text without a number gives 0, and so do "inf" and "nan". A no-break space is not
    // skipped. Its literal is split before the "1" because a hexadecimal escape would otherwise
    // take in that digit.
    const Reading readingRows[] = { { "0.25", 0.25 },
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

    TEST (NumberText, ReadsTheLongestDecimalPrefix)
    {
        for (const auto& row : readingRows)
        {
            const auto read = NumberText::fromText (juce::String::fromUTF8 (row.text));
            EXPECT_EQ (read, row.value) << row.text;
            // 0.0 == -0.0 is true, so the sign of a zero needs a check of its own.
            EXPECT_EQ (std::signbit (read), std::signbit (row.value)) << row.text;
        }
    }

    TEST (NumberText, OverflowAndUnderflowCountEveryDigit)
    {
        const std::string zeros (100000, '0');
        // The digits and the exponent have to be weighed together. A 1 with 100000 zeros and
        // e-99000 is 10 to the power 1000, hence infinity, although the exponent alone suggests
        // zero. "0.", 100000 zeros and 1e100001 is exactly 1. The last two rows have exponents of
        // 31 digits, more than a 64-bit integer holds.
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
            // Prints just the start and the length, as the text has over 100000 characters.
            EXPECT_EQ (read, value) << text.substr (0, 8) << "... (" << text.size() << " characters)";
            EXPECT_EQ (std::signbit (read), std::signbit (value)) << text.substr (0, 8);
        }
    }

    TEST (NumberText, StoredTextReadsBackWhatItWritesForNonFiniteValues)
    {
        EXPECT_EQ (NumberText::fromStoredText (NumberText::toText (inf)), inf);
        EXPECT_EQ (NumberText::fromStoredText (NumberText::toText (-inf)), -inf);
        // NaN is unequal to itself, so it is tested with isnan.
        EXPECT_TRUE (std::isnan (NumberText::fromStoredText (NumberText::toText (std::nan ("")))));
        EXPECT_EQ (NumberText::fromStoredText ("0.5"), 0.5);
        // Only the exact spelling that toText writes is taken as infinity; other case or a leading
        // space gives 0.
        EXPECT_EQ (NumberText::fromStoredText ("INF"), 0.0);
        EXPECT_EQ (NumberText::fromStoredText (" inf"), 0.0);
    }

    TEST (NumberText, RoundTripKeepsNineSignificantDigits)
    {
        // The fixed seed gives the same numbers in every run.
        juce::Random random (42);

        for (int i = 0; i < 1000; ++i)
        {
            const auto value = (random.nextDouble() - 0.5) * std::pow (10.0, random.nextInt ({ -300, 300 }));
            const auto back = NumberText::fromText (NumberText::toText (value));
            // The error allowed is relative. Rounding to nine digits moves a number by at most
            // half a unit in the ninth, which weighs most just above a power of ten: for
            // 1.00000000 that is 5e-9.
            EXPECT_NEAR (back, value, std::abs (value) * 5e-9) << value;
            // Writing the value that was read gives the same text again, so repeated saving and
            // loading does not drift.
            EXPECT_EQ (NumberText::toText (back), NumberText::toText (value));
        }
    }

    //==============================================================================
    /** The C and the C++ global locale switched to the named one while this lives, if it loads;
        from the folder, if one is given, as LOCPATH names it while loading.
    */
    class ScopedGlobalLocale
    {
    public:
        // Both previous locales are saved by the member initialisers, before the body changes
        // anything. setlocale returns a pointer to storage that later calls may overwrite, so the
        // name is copied into a string.
        explicit ScopedGlobalLocale (const char* name, const juce::File& folder = {})
            : previousC (std::setlocale (LC_ALL, nullptr))
        {
            const auto* const path = std::getenv ("LOCPATH");
            // Copied as well, because setenv below may invalidate the pointer. The optional keeps
            // a variable that was unset apart from one that was set but empty.
            const auto previousPath = path != nullptr ? std::optional<std::string> (path) : std::nullopt;

            if (folder != juce::File())
                setenv ("LOCPATH", folder.getFullPathName().toRawUTF8(), 1);

            try
            {
#if defined(__SANITIZE_ADDRESS__)
                // glibc keeps the LOCPATH list of a locale loaded from it for good.
                const __lsan::ScopedDisabler keptByGlibc;
#endif
                // Throws if the locale cannot be loaded, before any global locale is touched;
                // switched then stays false and the destructor restores what is still in place.
                std::locale::global (std::locale (name));
                switched = std::setlocale (LC_ALL, name) != nullptr;
            }
            catch (const std::runtime_error&)
            {
            }

            // Restoring the previous locale later may need the system's folders again.
            if (previousPath)
                setenv ("LOCPATH", previousPath->c_str(), 1);
            else
                unsetenv ("LOCPATH");
        }

        ~ScopedGlobalLocale()
        {
            // Setting a named C++ locale also sets the C one, so the C locale is restored last. In
            // the other order, previousC could be overwritten when the two differed.
            std::locale::global (previousCpp);
            std::setlocale (LC_ALL, previousC.c_str());
        }

        bool isSwitched() const noexcept { return switched; }

        // A copy would restore the locales a second time, possibly after something else had
        // switched them.
        ScopedGlobalLocale (const ScopedGlobalLocale&) = delete;
        ScopedGlobalLocale& operator= (const ScopedGlobalLocale&) = delete;

    private:
        const std::string previousC;
        const std::locale previousCpp;
        bool switched = false;
    };

    /** Where de_DE.UTF-8, whose decimal separator is a comma, loads from: the system's locales, or
        else a folder of this run that localedef makes it in from the sources in Debian's locales
        package, which needs no root.
    */
    struct CommaLocale
    {
        static constexpr const char* name = "de_DE.UTF-8";

        // Tries the system first, while folder is still empty. If that fails, localedef compiles
        // the locale into the temporary folder, under the name that LOCPATH lookup expects.
        // Whether it worked is decided by loading it again, not by localedef's exit code; if it
        // still fails, missing holds the reason and the tool's output.
        CommaLocale()
        {
            if (loads())
                return;

            folder = made.folder;
            juce::ChildProcess localedef;
            const auto output =
                localedef.start (juce::StringArray{ "localedef",
                                                    "-i",
                                                    "de_DE",
                                                    "-f",
                                                    "UTF-8",
                                                    folder.getChildFile (name).getFullPathName() })
                    ? localedef.readAllProcessOutput()
                    : juce::String ("localedef could not be run");

            if (!loads())
                missing = juce::String (name) + " is neither installed nor made by localedef, which takes "
                          + "its source from Debian's locales package: " + output;
        }

        // The temporary object switches the locale and has switched it back by the time this
        // returns, so asking leaves the process as it was.
        bool loads() const { return ScopedGlobalLocale (name, folder).isSwitched(); }

        const TempFolder made;
        juce::File folder;
        juce::String missing;
    };

    TEST (NumberText, WritesAndReadsAsInTheCLocaleWhereTheDecimalSeparatorIsAComma)
    {
        std::vector<juce::String> written;
        std::vector<double> read, stored;

        {
            // Lives only in this block, so the recording ends and the earlier locale is back
            // before the comma locale is looked for.
            const ScopedGlobalLocale c ("C");
            ASSERT_TRUE (c.isSwitched());

            for (const auto& row : formattingRows)
            {
                written.push_back (NumberText::toText (row.value));
                stored.push_back (NumberText::fromStoredText (written.back()));
            }

            for (const auto& row : readingRows)
                read.push_back (NumberText::fromText (juce::String::fromUTF8 (row.text)));
        }

        const CommaLocale comma;

        // A machine that has neither the locale nor its sources skips the comparison, with the
        // reason in the log.
        if (comma.missing.isNotEmpty())
            GTEST_SKIP() << comma.missing;

        // Declared after comma and so destroyed before it: the locale is switched back while the
        // object that holds its folder still exists.
        const ScopedGlobalLocale global (CommaLocale::name, comma.folder);
        ASSERT_TRUE (global.isSwitched());

        // Both took it: C's and C++'s own formatting write a comma now.
        char cText[16];
        std::snprintf (cText, sizeof (cText), "%g", 0.5);
        // A stream takes the global locale when it is constructed, so it must be created after the
        // switch.
        std::ostringstream cppText;
        cppText << 0.5;
        // Without these two assertions, a switch that had no effect would let all the comparisons
        // below pass.
        ASSERT_STREQ (cText, "0,5");
        ASSERT_EQ (cppText.str(), "0,5");

        for (size_t i = 0; i < std::size (formattingRows); ++i)
        {
            const auto text = NumberText::toText (formattingRows[i].value);
            const auto back = NumberText::fromStoredText (text);
            EXPECT_EQ (text, written[i]) << formattingRows[i].text;
            // The nan row would fail with == alone, since NaN never equals NaN.
            EXPECT_TRUE (back == stored[i] || (std::isnan (back) && std::isnan (stored[i])))
                << formattingRows[i].text;
        }

        for (size_t i = 0; i < std::size (readingRows); ++i)
        {
            const auto value = NumberText::fromText (juce::String::fromUTF8 (readingRows[i].text));
            EXPECT_EQ (value, read[i]) << readingRows[i].text;
            // Tells "-0" from "0", which the comparison above treats as equal.
            EXPECT_EQ (std::signbit (value), std::signbit (read[i])) << readingRows[i].text;
        }
    }
} // namespace
