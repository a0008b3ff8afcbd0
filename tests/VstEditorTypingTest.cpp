#include "ClipboardOwner.h"
#include "DesktopTest.h"
#include "ScopedHome.h"
#include "ScopedXResources.h"
#include "StateBlobBytes.h"
#include "TestHost.h"
#include "hosts/VstEditorWindow.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

// Last: Xlib's macros would break the headers above.
#include "XFocus.h"

namespace
{
    using namespace std::chrono_literals;

    std::string chunkText (const VstInstance& instance)
    {
        // Kept in a local so that both iterators below come from the same chunk.
        const auto chunk = instance.getChunk();
        return { chunk.begin(), chunk.end() };
    }

    // The attributes must stand next to each other in the chunk's order. Their closing quotes
    // count: M12="0.5" is not found in M12="0.55".
    bool holds (const std::string& chunk, const std::string& attributes)
    {
        return chunk.find (attributes) != std::string::npos;
    }

    const std::string swapState = "<BrindleState M11=\"0\" M12=\"1\" M21=\"1\" M22=\"0\"/>";

    /** What the four value fields show, in Tab order. */
    std::vector<XHostWindow::Pixels> fieldPixels (const VstEditorWindow& editor)
    {
        // Lets pending drawing finish first, as a capture taken halfway would make equal fields
        // compare unequal.
        editor.idleUntilSettled (2s);
        std::vector<XHostWindow::Pixels> pixels;

        for (const auto& f : RealInput::fields)
            pixels.push_back (editor.getHostWindow().capture (f.x, f.y, f.width, f.height));

        return pixels;
    }

    // Generous for a slow machine under load; every wait ends as soon as its condition holds.
    constexpr auto patience = 10s;

    /** The editor of an instance in a host window on a desktop, as a user meets it. */
    class VstEditorTyping : public DesktopTest
    {
    protected:
        void SetUp() override
        {
            DesktopTest::SetUp();

            if (!mayGoOn())
                return;
            editor = std::make_unique<VstEditorWindow> (*instance, hostFocus());
            ASSERT_TRUE (editor->isOpen()) << editor->getOpenError();
            ASSERT_TRUE (editor->idleUntilPainted (5s));
        }

        void TearDown() override
        {
            editor.reset();
            DesktopTest::TearDown();
        }

        void click (const RealInput::Field& button) const
        {
            ASSERT_TRUE (RealInput::click (editor->getHostWindow().getWindowId(), button));
            editor->idleFor (200ms);
        }

        /** A click on the field; then the host idles until the field's editor shows and the X
            focus, whatever the window manager and the host did with it, has settled. */
        void clickField (const RealInput::Field& field) const
        {
            const auto& window = editor->getHostWindow();
            const auto before = window.capture (field.x, field.y, field.width, field.height);
            ASSERT_TRUE (RealInput::click (window.getWindowId(), field));
            EXPECT_TRUE (editor->idleUntil (
                [&] { return window.capture (field.x, field.y, field.width, field.height) != before; },
                patience))
                << "clicking " << field.name << " showed no editor";
            EXPECT_TRUE (
                editor->idleUntil (XFocus::hasSettled (display.get(), window.getWindowId(), hostFocus()),
                                   patience))
                << "the X focus did not settle where the host leaves it";
        }

        void type (const std::string& text) const
        {
            ASSERT_TRUE (RealInput::type (text));
            editor->idleFor (100ms);
        }

        void key (const std::string& keys) const
        {
            ASSERT_TRUE (RealInput::key (keys));
            editor->idleFor (200ms);
        }

        /** Types into m12, then the host restores the swap state before the edit is kept or dropped. */
        void typeThenRestoreTheSwap (const std::string& text) const
        {
            clickField (RealInput::fields[1]);
            type (text);
            instance->setChunk (StateBlobBytes::of (swapState));
            editor->idleFor (200ms);
        }

        /** The fields of an editor opened afresh, which draws them from the stored state. */
        std::vector<XHostWindow::Pixels> fieldsOfAFreshEditor()
        {
            // Closes the old editor first; assignment alone would build the new one while the old
            // was still open on the same instance.
            editor.reset();
            editor = std::make_unique<VstEditorWindow> (*instance);
            EXPECT_TRUE (editor->idleUntilPainted (5s));
            return fieldPixels (*editor);
        }

        // Declared before editor, so it is destroyed after it: the editor is built on a reference
        // to this instance.
        std::unique_ptr<VstInstance> instance = TestHost::createInstance();
        std::unique_ptr<VstEditorWindow> editor;
    };

    TEST_P (VstEditorTyping, AClickTypingAndReturnSetACoefficient)
    {
        const auto before = fieldPixels (*editor);

        clickField (RealInput::fields[1]);
        type ("0.25");
        key ("Return");

        EXPECT_TRUE (holds (chunkText (*instance), "M11=\"1\" M12=\"0.25\"")) << chunkText (*instance);
        const auto edited = fieldPixels (*editor);
        EXPECT_NE (edited[1], before[1]) << "the field still shows what it showed before the edit";

        EXPECT_EQ (fieldsOfAFreshEditor(), edited);
    }

    TEST_P (VstEditorTyping, TabAndShiftTabWalkTheFieldsAndKeepEachText)
    {
        struct Step
        {
            const char* typed;
            const char* key;
            const char* expected;
        };

        const Step steps[] = { { "2", "Tab", "M11=\"2\" M12=\"0\"" },
                               { "3", "Tab", "M12=\"3\" M21=\"0\"" },
                               { "4", "Tab", "M21=\"4\" M22=\"1\"" },
                               { "5", "Tab", "M11=\"2\" M12=\"3\" M21=\"4\" M22=\"5\"" },
                               // Tab from m22 wrapped round to m11; Shift+Tab goes back to m22.
                               { "6", "shift+Tab", "M11=\"6\" M12=\"3\"" },
                               { "7", "shift+Tab", "M21=\"4\" M22=\"7\"" },
                               { "8", "Return", "M11=\"6\" M12=\"3\" M21=\"8\" M22=\"7\"" } };

        clickField (RealInput::fields[0]);

        for (const auto& step : steps)
        {
            type (step.typed);
            key (step.key);
            EXPECT_TRUE (holds (chunkText (*instance), step.expected))
                << "after " << step.typed << " and " << step.key << ": " << chunkText (*instance);
        }
    }

    INSTANTIATE_TEST_SUITE_P (HostsAndWindowManagers,
                              VstEditorTyping,
                              DesktopTest::everyHostFocus(),
                              DesktopTest::nameOf);

    class VstEditorOnADesktop : public VstEditorTyping
    {
    };

    TEST_P (VstEditorOnADesktop, AFieldBeingEditedKeepsItsTextWhileTheHostRestoresAState)
    {
        typeThenRestoreTheSwap ("0.25");
        key ("Return");

        EXPECT_TRUE (holds (chunkText (*instance), "M11=\"0\" M12=\"0.25\" M21=\"1\" M22=\"0\""))
            << chunkText (*instance);
    }

    // The preset bar as a user meets it once the install step has put the factory presets in place:
    // the first + loads one, and a save onto a name that is a folder says so and leaves the folder.
    TEST_P (VstEditorOnADesktop, WithThePresetsInstalledPlusLoadsOneAndASaveOntoAFolderLeavesIt)
    {
        const ScopedHome home;
        const auto folder = home.installFactoryPresets (BRINDLE_FACTORY_PRESETS) / "yy.xml";
        std::filesystem::create_directory (folder);
        fieldsOfAFreshEditor();

        click (RealInput::nextButton);
        EXPECT_TRUE (holds (chunkText (*instance), "M11=\"1\" M12=\"0\" M21=\"1\" M22=\"0\""))
            << chunkText (*instance);

        click (RealInput::saveButton);
        editor->idleFor (500ms);
        // JUCE's own dialog, 600 x 500, with the file name's box along its bottom.
        ASSERT_TRUE (RealInput::clickInWindowTitled ("Save File", 300, 438));
        editor->idleFor (200ms);
        type ("yy");
        key ("Return");
        editor->idleFor (500ms);

        EXPECT_TRUE (std::filesystem::is_directory (folder));
        EXPECT_TRUE (std::filesystem::is_empty (folder));
        EXPECT_TRUE (RealInput::windowTitled ("Preset not saved"));
        key ("Return");
        EXPECT_FALSE (RealInput::windowTitled ("Preset not saved"));
    }

    INSTANTIATE_TEST_SUITE_P (WindowManagers,
                              VstEditorOnADesktop,
                              DesktopTest::windowManagers(),
                              DesktopTest::nameOf);

    // A suite of its own, so that its tests run once on the bare server; the tests declared for
    // the base fixture are not repeated here.
    class VstEditorWithoutWindowManager : public VstEditorTyping
    {
    };

    TEST_P (VstEditorWithoutWindowManager, AStateRestoredWhileTheEditorIsOpenShowsInItsFields)
    {
        const auto identity = fieldPixels (*editor);
        instance->setChunk (StateBlobBytes::of (swapState));
        const auto restored = fieldPixels (*editor);

        EXPECT_NE (restored, identity);
        // The first check shows that the fields changed at all, this one that they changed to the
        // stored values.
        EXPECT_EQ (restored, fieldsOfAFreshEditor());
    }

    TEST_P (VstEditorWithoutWindowManager, AnEditDroppedAfterARestoreShowsTheRestoredValue)
    {
        typeThenRestoreTheSwap ("7");
        key ("Escape");
        const auto dropped = fieldPixels (*editor);

        // M12 is 1 from the swap state, neither the 7 that was typed nor the 0 that stood there
        // before the restore.
        EXPECT_TRUE (holds (chunkText (*instance), "M12=\"1\"")) << chunkText (*instance);
        EXPECT_EQ (dropped, fieldsOfAFreshEditor());
    }

    TEST_P (VstEditorWithoutWindowManager, AHugePasteKeepsEveryIdleShortAndOnlyItsFirst64CharactersCount)
    {
        // Whole, the text would read as infinite; its first 64 characters are 1e63.
        const auto file = std::filesystem::temp_directory_path()
                          / ("brindle-paste-" + std::to_string (::getpid()) + ".txt");
        std::ofstream (file) << "1" << std::string (99999, '0');
        const ClipboardOwner clipboard (file.string());
        ASSERT_TRUE (clipboard.isServing()) << clipboard.getError();

        clickField (RealInput::fields[2]);
        ASSERT_TRUE (RealInput::key ("ctrl+v"));
        const auto longestIdle = editor->idleFor (1s);
        key ("Return");
        std::filesystem::remove (file);

        EXPECT_TRUE (holds (chunkText (*instance), "M21=\"1e+063\"")) << chunkText (*instance);
        EXPECT_LT (longestIdle, 100ms);
    }

    // None of these depends on the window manager.
    INSTANTIATE_TEST_SUITE_P (BareServer,
                              VstEditorWithoutWindowManager,
                              DesktopTest::noWindowManager(),
                              DesktopTest::nameOf);

    /** The editor on a desktop whose X resources ask for twice the pixels, as xrdb sets them. */
    class VstEditorAtTwiceTheDensity : public AtTwiceTheDensity<VstEditorTyping>
    {
    };

    TEST_P (VstEditorAtTwiceTheDensity, OpensAtTwiceTheSizeAndTypingLandsInTheFieldClicked)
    {
        EXPECT_EQ (editor->getHostWindow().getChildSizes(),
                   (std::vector<std::pair<int, int>>{ { 648, 280 } }));

        const struct
        {
            size_t field;
            const char* typed;
            const char* expected;
        } edits[] = { { 1, "0.5", "M11=\"1\" M12=\"0.5\" M21=\"0\" M22=\"1\"" },
                      { 2, "-2", "M11=\"1\" M12=\"0.5\" M21=\"-2\" M22=\"1\"" },
                      { 3, "3", "M11=\"1\" M12=\"0.5\" M21=\"-2\" M22=\"3\"" } };

        for (const auto& edit : edits)
        {
            clickField (RealInput::fields[edit.field].scaled (2));
            type (edit.typed);
            key ("Return");
            EXPECT_TRUE (holds (chunkText (*instance), edit.expected))
                << edit.typed << ": " << chunkText (*instance);
        }
    }

    INSTANTIATE_TEST_SUITE_P (WindowManagers,
                              VstEditorAtTwiceTheDensity,
                              DesktopTest::windowManagers(),
                              DesktopTest::nameOf);
} // namespace
