#include "core/BrindleAudioProcessor.h"
#include "editor/BrindleEditor.h"
#include "state/NumberText.h"
#include "tests/BoundedRun.h"
#include "tests/ComponentSearch.h"
#include "tests/FakeFileDialogs.h"
#include "tests/RepeatedText.h"
#include "tests/ScopedHome.h"
#include "tests/TempFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <csignal>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
    // Saved files are compared character by character, so the Windows line ends and the blank line
    // after the declaration are part of what is expected.
    const juce::String declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n";

    using Values = std::array<double, 4>;

    /** The matrix panel with a test answering its file dialogs. */
    class PresetBar : public ::testing::Test
    {
    protected:
        PresetBar()
        {
            auto owned = std::make_unique<FakeFileDialogs>();
            // The pointer is taken before ownership moves to the panel. It lets the tests set
            // answers and read reported failures while the panel holds the object.
            dialogs = owned.get();
            panel.setFileDialogs (std::move (owned));
        }

        // The coefficients are written directly to the processor, so the fields have to be
        // refreshed or they would go on showing the earlier values.
        void setValues (const Values& values)
        {
            processor.m11 = values[0];
            processor.m12 = values[1];
            processor.m21 = values[2];
            processor.m22 = values[3];
            panel.refreshWidgets();
        }

        Values values() const
        {
            return { processor.m11.load(), processor.m12.load(), processor.m21.load(), processor.m22.load() };
        }

        juce::StringArray fieldTexts()
        {
            juce::StringArray texts;

            for (const auto* name : { "EditM11", "EditM12", "EditM21", "EditM22" })
                texts.add (ComponentSearch::named<juce::Label> (panel, name)->getText());

            return texts;
        }

        juce::String shownFileName()
        {
            return ComponentSearch::named<juce::Label> (panel, "presetFileNameLabel")->getText();
        }

        // Buttons are found by their tooltip text, so rewording a tooltip in the editor means
        // changing it here and in the factory preset test as well.
        juce::Button& button (const juce::String& tooltip)
        {
            return *ComponentSearch::withTooltip<juce::Button> (panel, tooltip);
        }

        juce::Button& loadButton() { return button ("Load a setting from a preset-file"); }
        juce::Button& saveButton() { return button ("Save current setting to a preset-file."); }
        juce::Button& nextButton() { return button ("Skip to the next preset in the current directory."); }
        juce::Button& previousButton()
        {
            return button ("Skip to the previous preset in the current directory.");
        }

        /** A click as the user makes it, delivered on the message thread. */
        static void click (juce::Button& b)
        {
            // triggerClick() merely posts a message. Without running the loop the click would not
            // have happened yet when the test reads its results.
            b.triggerClick();
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        }

        void loadThroughDialog (const juce::File& file)
        {
            // The answer has to be in place before the click, because the dialog is asked while
            // the click is handled.
            dialogs->answer = file;
            click (loadButton());
        }

        // Builds the exact text that the editor is expected to save, and serves as input for
        // loading too. The order of the attributes and the number format are up to the caller.
        static juce::String preset (const char* attributes)
        {
            return declaration + "<BrindleState " + attributes + "/>\r\n";
        }

        const TempFolder temp;
        BrindleAudioProcessor processor;
        // The panel is given a pointer to the processor, so the processor is declared before it
        // and destroyed after it.
        BrindleEditor panel{ &processor };
        // Not owned; the panel holds the object.
        FakeFileDialogs* dialogs;
    };

    TEST_F (PresetBar, SaveWritesTheProcessorsStateAndNeverStaysToggled)
    {
        setValues ({ 0.5, -1.0, 2.0, 0.25 });
        // The name has no extension on purpose: the file is expected to appear as "mix.xml", and
        // the label to show that name.
        dialogs->answer = temp.file ("mix");

        click (saveButton());

        EXPECT_EQ (temp.file ("mix.xml").loadFileAsString(),
                   preset (R"(M11="0.5" M12="-1" M21="2" M22="0.25")"));
        EXPECT_EQ (shownFileName(), "mix.xml");
        EXPECT_TRUE (dialogs->reportedFailures.isEmpty());

        // An empty File stands for a dialog that the user cancelled. Both buttons go through this
        // path before their toggle states are checked.
        dialogs->answer = juce::File();
        click (saveButton());
        click (loadButton());
        EXPECT_EQ (shownFileName(), "mix.xml") << "a cancelled dialog keeps the name";

        EXPECT_FALSE (saveButton().getToggleState());
        EXPECT_FALSE (loadButton().getToggleState());
    }

    TEST_F (PresetBar, LoadSetsCoefficientsAndFieldsTogetherOrLeavesBoth)
    {
        struct Loading
        {
            const char* content;
            Values expected;
            std::array<const char*, 4> shown;
        };
        // Each number differs from the default in its place (1, 0, 0, 1), so a state that was left
        // alone can be told from one that was reset.
        const Values start{ 3.0, 4.0, 5.0, 6.0 };
        // An attribute that is missing takes its default, not the value from before: with
        // m22="-0.5" alone, the start of 3, 4, 5, 6 becomes 1, 0, 0, -0.5. That row also shows
        // that names match in any case. A wrong root element or text that is not XML leaves
        // coefficients and fields as they were, yet the file name shown still changes.
        const Loading table[] = {
            { R"(<BrindleState M11="0" M12="1" M21="1" M22="0"/>)", { 0, 1, 1, 0 }, { "0", "1", "1", "0" } },
            { R"(<brindlestate m22="-0.5"/>)", { 1, 0, 0, -0.5 }, { "1", "0", "0", "-0.5" } },
            { R"(<BrindleState M11="1e-5" M12="inf" M21="nan"/>)",
              { 1e-5, HUGE_VAL, std::nan (""), 1 },
              { "1e-005", "inf", "nan", "1" } },
            { R"(<OtherState M11="9"/>)", start, { "3", "4", "5", "6" } },
            { "not XML at all", start, { "3", "4", "5", "6" } },
        };

        for (const auto& row : table)
        {
            // Each row starts from the same state, so a row that loads nothing cannot pass on what
            // the row before it left.
            setValues (start);
            loadThroughDialog (temp.write ("preset.xml", row.content));

            const auto loaded = values();

            for (size_t i = 0; i < loaded.size(); ++i)
            {
                // NaN is not equal to itself, so EXPECT_EQ would fail even on the right result.
                if (std::isnan (row.expected[i]))
                    EXPECT_TRUE (std::isnan (loaded[i])) << row.content;
                else
                    EXPECT_EQ (loaded[i], row.expected[i]) << row.content << ", coefficient " << i;
            }

            EXPECT_EQ (fieldTexts(), juce::StringArray (row.shown.data(), 4)) << row.content;
            EXPECT_EQ (shownFileName(), "preset.xml") << row.content;
        }
    }

    TEST_F (PresetBar, StepsThroughTheFolderWithWrapAround)
    {
        temp.write ("a.xml", preset (R"(M11="2")"));
        temp.write ("b.txt", "notes, not a preset");
        temp.write ("c.xml", preset (R"(M11="3")"));
        loadThroughDialog (temp.file ("a.xml"));

        struct Step
        {
            bool forward;
            const char* shownName;
            const char* shownM11;
        };
        // Starting on a.xml, the steps wrap at both ends of the three files. b.txt takes part
        // although it is no preset, and M11 then keeps the value of the file before it: 2 when
        // coming from a.xml, 3 when coming from c.xml.
        const Step steps[] = {
            { true, "b.txt", "2" }, // a file that does not parse changes nothing
            { true, "c.xml", "3" },  { true, "a.xml", "2" },  { false, "c.xml", "3" },
            { false, "b.txt", "3" }, { false, "a.xml", "2" }, { false, "c.xml", "3" },
        };

        for (const auto& step : steps)
        {
            click (step.forward ? nextButton() : previousButton());

            EXPECT_EQ (shownFileName(), step.shownName);
            EXPECT_EQ (fieldTexts()[0], step.shownM11) << step.shownName;
            EXPECT_EQ (NumberText::toText (processor.m11), step.shownM11) << step.shownName;
            // The presets here set M11 alone, so M12 shows its default of 0.
            EXPECT_EQ (fieldTexts()[1], "0") << step.shownName;
        }
    }

    // Where the install step put the factory presets, the first click of a fresh editor's + or -
    // loads one of them; the steps go from the folder's first entry, as after any scan.
    TEST (PresetBarStart, AFreshEditorStepsThroughTheInstalledFactoryPresets)
    {
        struct Start
        {
            bool installed;
            const char* button;
            const char* shownName;
            Values expected;
        };
        const auto* const next = "Skip to the next preset in the current directory.";
        const auto* const previous = "Skip to the previous preset in the current directory.";
        // Since steps count from the first entry, "next" lands on the entry after it and
        // "previous" wraps round to the last one. With nothing installed the click leaves the name
        // empty and the coefficients at their defaults.
        const Start starts[] = { { true, next, "left-only.xml", { 1, 0, 1, 0 } },
                                 { true, previous, "swap.xml", { 0, 1, 1, 0 } },
                                 { false, next, "", { 1, 0, 0, 1 } } };

        for (const auto& start : starts)
        {
            // Made anew for each row and before the editor, so that the editor's first step looks
            // in this home and no row sees the presets of another.
            const ScopedHome home;

            if (start.installed)
                home.installFactoryPresets (BRINDLE_FACTORY_PRESETS);

            BrindleAudioProcessor processor;
            BrindleEditor panel{ &processor };
            ComponentSearch::withTooltip<juce::Button> (panel, start.button)->triggerClick();
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

            EXPECT_EQ (ComponentSearch::named<juce::Label> (panel, "presetFileNameLabel")->getText(),
                       start.shownName);
            const Values values{ processor.m11, processor.m12, processor.m21, processor.m22 };
            EXPECT_EQ (values, start.expected) << start.shownName;
        }
    }

    TEST_F (PresetBar, AfterSavingUnderANewNameTheNextStepGoesToTheFileAfterIt)
    {
        temp.write ("a.xml", preset (R"(M11="2")"));
        temp.write ("c.xml", preset (R"(M11="3")"));
        // M11 is 7 here, 2 in a.xml and 3 in c.xml, so the final value shows which file was
        // loaded, or that none was.
        setValues ({ 7.0, 0.0, 0.0, 1.0 });
        dialogs->answer = temp.file ("b.xml");
        click (saveButton());

        click (nextButton());

        EXPECT_EQ (shownFileName(), "c.xml");
        EXPECT_EQ (processor.m11.load(), 3.0);
    }

    TEST_F (PresetBar, APanelWithoutProcessorSavesNothingAndKeepsWhatIsTyped)
    {
        BrindleEditor orphan (nullptr);
        auto owned = std::make_unique<FakeFileDialogs>();
        owned->answer = temp.file ("none.xml");
        orphan.setFileDialogs (std::move (owned));

        // The dialog has an answer ready, so the file's absence comes from the missing processor
        // and not from a cancelled dialog.
        orphan.savePresetWithDialog();
        EXPECT_FALSE (temp.file ("none.xml").exists());
        EXPECT_FALSE (orphan.restoreStateXml (juce::XmlElement ("BrindleState")));

        auto* const field = ComponentSearch::named<juce::Label> (orphan, "EditM11");
        // The synchronous notification runs the label's listeners before setText() returns, so the
        // next line would see it if the editor replaced the text.
        field->setText ("typed", juce::sendNotificationSync);
        EXPECT_EQ (field->getText(), "typed");
    }

    //==============================================================================
    std::string manyAttributesThenM11 (int count)
    {
        // A count of 2 gives <BrindleState a0="0" a1="0" M11="2"/>. The names are all different,
        // so the text stays well-formed, and M11 comes last, behind the whole list.
        std::string text = "<BrindleState";

        for (int i = 0; i < count; ++i)
            text += " a" + std::to_string (i) + "=\"0\"";

        return text + " M11=\"2\"/>";
    }

    // Little-endian UTF-16 with its byte-order mark, for ASCII text.
    std::string utf16 (const std::string& ascii)
    {
        std::string bytes = "\xff\xfe";

        // Each character is followed by a zero byte, so "<" becomes 3C 00. The braces matter:
        // built from a plain C string, the piece would end before its zero.
        for (const auto c : ascii)
            bytes += std::string ({ c, '\0' });

        return bytes;
    }

    TEST_F (PresetBar, HostileFilesFinishAtOnceAndLoadNothingOrTheDocumentedState)
    {
        struct HostileFile
        {
            const char* what;
            // A std::string with its own length, because some rows contain zero bytes.
            std::string content;
            Values expected;
        };
        const Values start{ 3.0, 4.0, 5.0, 6.0 };
        const std::string bom = "\xef\xbb\xbf";
        // Makes the digits and the exponent pull against each other. A 1 with 100,000 zeros times
        // e-200000 is 1e-100000, which underflows to 0. After "0." the same zeros and a 1 make
        // 1e-100001, and times e200000 that is 1e99999, which overflows to infinity.
        const std::string zeros (100000, '0');
        // Rows that expect start must load nothing; the others must give the state described, with
        // defaults for what the file leaves out. In the row with a zero byte the length is passed
        // explicitly, since the constructor would otherwise stop at that byte: 23 characters of
        // XML, the zero, "junk" and the literal's own terminator make 29.
        const HostileFile table[] = {
            { "a processing instruction before text",
              "<BrindleState><?pi?>t</BrindleState>",
              { 1, 0, 0, 1 } },
            { "an unterminated processing instruction", "<BrindleState M11=\"2\"><?pi", start },
            { "ending inside a character reference", "<B>&#x", start },
            { "ending inside a reference in a state", "<BrindleState M11=\"2\">&#x", start },
            { "an entity declaration", "<!DOCTYPEx[<!ENTITY  444;&>]><B>&;", start },
            { "a document type", "<!DOCTYPE BrindleState><BrindleState M11=\"2\"/>", start },
            { "an undefined entity", "<BrindleState M11=\"&secret;\"/>", start },
            { "28,000 nested elements", repeated ("<a>", 28000) + repeated ("</a>", 28000), start },
            { "30,000 attributes before M11", manyAttributesThenM11 (30000), start },
            { "a start tag cut short", "<BrindleState M11=\"9\"", start },
            { "an element never closed", declaration.toStdString() + "<BrindleState M11=\"9\">", start },
            { "code points above U+10FFFF", "<BrindleState M11=\"&#x400032;&#x40002E;&#x400035;\"/>", start },
            { "only the byte-order mark", bom, start },
            { "a cut byte-order mark", bom.substr (0, 2), start },
            { "one byte", "<", start },
            { "the byte-order mark and one byte", bom + "<", start },
            { "the byte-order mark and a state", bom + "<BrindleState M11=\"2\"/>", { 2, 0, 0, 1 } },
            { "a UTF-16 state", utf16 ("<BrindleState M11=\"2\"/>"), { 2, 0, 0, 1 } },
            { "a zero byte inside", std::string ("<BrindleState M11=\"2\"/>\0junk", 29), start },
            { "a long mantissa underflowing",
              "<BrindleState M11=\"1" + zeros + "e-200000\"/>",
              { 0, 0, 0, 1 } },
            { "a long fraction overflowing",
              "<BrindleState M11=\"0." + zeros + "1e200000\"/>",
              { HUGE_VAL, 0, 0, 1 } },
        };

        for (const auto& row : table)
        {
            setValues (start);
            // Writes the bytes as they are, with their count, so that byte-order marks and zero
            // bytes reach the file unchanged.
            temp.file ("preset.xml").replaceWithData (row.content.data(), row.content.size());
            // Created after the file is written, so that it covers the loading and not the
            // preparation.
            const BoundedRun run (row.what);

            loadThroughDialog (temp.file ("preset.xml"));

            // Arrays can be compared directly here because no row expects NaN, and infinity equals
            // itself.
            EXPECT_EQ (values(), row.expected) << row.what;
            EXPECT_LT (run.peakGrowthMiB(), 64) << row.what;
        }
    }

    // A listening socket, as a stray program could leave one in the preset folder.
    class BoundSocket
    {
    public:
        // It is bind() that makes the socket's file appear at the path. A failure does not throw
        // but leaves bound false, so the test has to check that before it relies on the file.
        explicit BoundSocket (const juce::File& path)
            : fd (socket (AF_UNIX, SOCK_STREAM, 0))
        {
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            // The copy is limited to the size of the address field, terminator included, so a
            // longer path is cut short.
            path.getFullPathName().copyToUTF8 (address.sun_path, sizeof (address.sun_path));
            bound = fd >= 0 && bind (fd, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) == 0;
        }

        // Closing the descriptor does not remove the socket's file from the folder.
        ~BoundSocket()
        {
            if (fd >= 0)
                close (fd);
        }

        // Negative when the socket could not be created; the constructor then skips bind() and the
        // destructor skips close().
        const int fd;
        bool bound = false;

        JUCE_DECLARE_NON_COPYABLE (BoundSocket)
    };

    TEST_F (PresetBar, SteppingOntoAFifoOrADeviceAndLoadingASocketLoadNothing)
    {
        temp.write ("a.xml", preset (R"(M11="2")"));
        // Opening a FIFO for reading normally waits until something opens it for writing, and
        // nothing here does.
        ASSERT_EQ (mkfifo (temp.file ("b-fifo.xml").getFullPathName().toRawUTF8(), 0600), 0);
        // Reading /dev/zero never reaches an end, so a loader that read until the end of the file
        // would not return. The link gives the device an entry in the folder.
        ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (temp.file ("c-device.xml"), false));
        temp.write ("d.xml", preset (R"(M11="3")"));
        loadThroughDialog (temp.file ("a.xml"));

        struct Step
        {
            const char* shownName;
            double m11;
        };
        // Neither special file changes M11, so it stays at 2 from a.xml until d.xml sets 3. The
        // last step wraps round to a.xml, whose 2 is also what must survive the socket below.
        const Step steps[] = { { "b-fifo.xml", 2 }, { "c-device.xml", 2 }, { "d.xml", 3 }, { "a.xml", 2 } };

        for (const auto& step : steps)
        {
            const BoundedRun run (step.shownName);
            click (nextButton());

            EXPECT_EQ (shownFileName(), step.shownName);
            EXPECT_EQ (processor.m11.load(), step.m11) << step.shownName;
        }

        // JUCE does not list sockets, so one is reached through the dialog.
        const BoundSocket socket (temp.file ("e-socket.xml"));
        ASSERT_TRUE (socket.bound);
        const BoundedRun run ("a socket");
        loadThroughDialog (temp.file ("e-socket.xml"));
        EXPECT_EQ (processor.m11.load(), 2.0);
        EXPECT_EQ (shownFileName(), "e-socket.xml");
    }

    /** A file size limit for this process, with SIGXFSZ ignored so that passing it makes a short
        write instead of ending the process; both are put back on destruction. */
    class FileSizeLimit
    {
    public:
        // The signal is ignored in the initialiser list, before the limit is lowered, so no write
        // can meet the new limit while the signal would still end the process. Only the soft limit
        // changes; the hard one stays, which lets an ordinary user raise the soft limit again.
        explicit FileSizeLimit (rlim_t bytes)
            : oldHandler (std::signal (SIGXFSZ, SIG_IGN))
        {
            getrlimit (RLIMIT_FSIZE, &oldLimit);
            rlimit limit = oldLimit;
            limit.rlim_cur = bytes;
            setrlimit (RLIMIT_FSIZE, &limit);
        }

        // The reverse order of the constructor: the limit goes back first, and the old handler
        // returns once writes are no longer held to the lowered limit.
        ~FileSizeLimit()
        {
            setrlimit (RLIMIT_FSIZE, &oldLimit);
            std::signal (SIGXFSZ, oldHandler);
        }

    private:
        void (*const oldHandler) (int);
        rlimit oldLimit{};

        // A copy would restore the limit and the handler a second time, perhaps while another
        // limit is in force.
        JUCE_DECLARE_NON_COPYABLE (FileSizeLimit)
    };

    TEST_F (PresetBar, ASaveCutShortKeepsTheOldFileAndIsReported)
    {
        // Has to match what the editor writes for the values set in the loop, because the limits
        // are worked out from its length.
        const auto saved = preset (R"(M11="0.5" M12="-1" M21="2" M22="0.25")");
        const auto size = (rlim_t) saved.getNumBytesAsUTF8();
        const juce::String old = "old preset";

        struct Saving
        {
            rlim_t limit;
            bool succeeds;
        };
        // The text is 97 bytes long, so the limits are 48, 96, 0 and 97. The limit is the largest
        // size a file may reach, so 96 fails on the last byte and 97 is just enough.
        const Saving table[] = { { size / 2, false }, { size - 1, false }, { 0, false }, { size, true } };

        for (const auto& row : table)
        {
            const auto file = temp.write ("mix.xml", old);
            // Cleared for each row, so that the count below is 0 or 1 for this save alone.
            dialogs->reportedFailures.clear();
            setValues ({ 0.5, -1.0, 2.0, 0.25 });
            dialogs->answer = file;
            {
                // The limit applies to every file the process writes, so this block ends it right
                // after the click, before the checks can write output of their own.
                const FileSizeLimit limit (row.limit);
                click (saveButton());
            }

            SCOPED_TRACE ("limit " + std::to_string (row.limit));
            EXPECT_EQ (file.loadFileAsString(), row.succeeds ? saved : old);
            EXPECT_EQ (dialogs->reportedFailures.size(), row.succeeds ? 0 : 1);
            // The one entry is mix.xml itself; a leftover from an interrupted save would make it
            // two.
            EXPECT_EQ (temp.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1)
                << "a temporary file was left behind";
        }
    }
} // namespace
