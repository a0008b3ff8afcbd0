/*
 * Checks the editor against fixed numbers and texts: where its widgets lie, what they say and
 * which colours are painted. The tests build the window directly on a processor, with no host or
 * holder between them, and find widgets by name, type, text or tooltip. EditorPixels draws the
 * window once into an image, from which its tests read single pixels. Widget positions are given
 * within the panel, which begins 24 pixels down the window, so the pixel tests add that offset or
 * work from screen positions.
 */
#include "core/BrindleAudioProcessor.h"
#include "core/BrindleIdentity.h"
#include "editor/BrindleAudioProcessorEditor.h"
#include "tests/ComponentSearch.h"
#include "tests/ImageChecks.h"
#include "tests/PeerInput.h"
#include "toolkit/AutoDeletedLookAndFeel.h"
#include "toolkit/Gradients.h"

#include <gtest/gtest.h>

namespace
{
    using Bounds = juce::Rectangle<int>;

    // One end of the background's gradient, whose other end is white; the corner test and the link
    // test both depend on this pair.
    const auto blueGrey = juce::Colour (190, 200, 225);

    // The panel is reached as the parent of EditM11, so that field has to stay its direct child.
    juce::Component& panelOf (juce::Component& window)
    {
        auto* const panel =
            ComponentSearch::find (window, [] (juce::Component& c) { return c.getName() == "EditM11"; });
        EXPECT_NE (panel, nullptr);
        return *panel->getParentComponent();
    }

    // The name must belong to a juce::Label below root, at whatever depth: the value fields are
    // found from the window although they lie in the panel.
    juce::Label& label (juce::Component& root, const juce::String& name)
    {
        auto* const found = ComponentSearch::named<juce::Label> (root, name);
        EXPECT_NE (found, nullptr) << name;
        return *found;
    }

    // The bands take rows 0 to 19, 24 to 119 and 120 to 139, which leaves four rows free under the
    // headline. The link is centred across the width: (324 - 120) / 2 = 102.
    TEST (EditorWindow, ShowsHeadlinePanelAndLinkInThreeBands)
    {
        BrindleAudioProcessor processor;
        BrindleAudioProcessorEditor window (&processor);

        EXPECT_EQ (window.getBounds(), Bounds (0, 0, 324, 140));
        EXPECT_FALSE (window.isResizable());

        auto& headline = label (window, "Headline");
        EXPECT_EQ (headline.getBounds(), Bounds (0, 0, 324, 20));
        EXPECT_EQ (headline.getText(), "Brindle");
        EXPECT_EQ (headline.getFont(), juce::Font (18.0f, juce::Font::plain));
        EXPECT_EQ (headline.getJustificationType(), juce::Justification::centred);

        // The link is looked up by its type; find() returns a plain Component, hence the second
        // cast below to reach the button's own methods.
        auto* const link = ComponentSearch::find (window,
                                                  [] (juce::Component& c)
                                                  { return dynamic_cast<juce::HyperlinkButton*> (&c); });
        ASSERT_NE (link, nullptr);
        auto& hyperlink = dynamic_cast<juce::HyperlinkButton&> (*link);
        EXPECT_EQ (hyperlink.getBounds(), Bounds (102, 120, 120, 20));
        EXPECT_EQ (hyperlink.getURL(), juce::URL (BrindleIdentity::webAddress));
        EXPECT_EQ (hyperlink.getButtonText(), juce::URL (BrindleIdentity::webAddress).getDomain());
        // The button is 120 wide, so a text of at most 118 fits with two pixels to spare.
        EXPECT_LE (juce::Font (14.0f).getStringWidthFloat (hyperlink.getButtonText()), 118.0f)
            << "the address is shown whole, not cut short";
        EXPECT_EQ (hyperlink.getTooltip(), BrindleIdentity::webAddress);
        EXPECT_EQ (hyperlink.getJustificationType(), juce::Justification::centred);

        EXPECT_EQ (panelOf (window).getBounds(), Bounds (0, 24, 324, 96));
    }

    // Bounds are relative to the panel, so M11 at row 28 lies at row 52 of the window. Each column
    // is a 48 wide name and a 106 wide field side by side: 4 + 48 = 52, 52 + 106 = 158, and the
    // second column runs from 166 to 320. The formulas below are 154 wide, the width of a whole
    // column.
    TEST (EditorWindow, PlacesThePanelsWidgetsAtTheWindowsBounds)
    {
        BrindleAudioProcessor processor;
        BrindleAudioProcessorEditor window (&processor);
        auto& panel = panelOf (window);

        // Here name holds whatever the table is searched by: a component's name, a label's text or
        // a tooltip.
        struct Placement
        {
            const char* name;
            Bounds bounds;
        };
        const Placement byName[] = {
            { "presetFileNameLabel", { 4, 0, 184, 20 } },
            { "Load", { 236, 0, 40, 20 } },
            { "Save", { 280, 0, 40, 20 } },
            { "M11", { 4, 28, 48, 20 } },
            { "EditM11", { 52, 28, 106, 20 } },
            { "M12", { 166, 28, 48, 20 } },
            { "EditM12", { 214, 28, 106, 20 } },
            { "M21", { 4, 52, 48, 20 } },
            { "EditM21", { 52, 52, 106, 20 } },
            { "M22", { 166, 52, 48, 20 } },
            { "EditM22", { 214, 52, 106, 20 } },
        };

        for (const auto& row : byName)
        {
            auto* const widget = ComponentSearch::named (panel, row.name);
            ASSERT_NE (widget, nullptr) << row.name;
            EXPECT_EQ (widget->getBounds(), row.bounds) << row.name;
            EXPECT_TRUE (widget->isVisible()) << row.name;
        }

        const Placement byText[] = {
            { "L = m11*L + m12*R", { 4, 80, 154, 20 } },
            { "R = m21*L + m22*R", { 166, 80, 154, 20 } },
        };

        for (const auto& row : byText)
        {
            auto* const formula = ComponentSearch::labelWithText (panel, row.name);
            ASSERT_NE (formula, nullptr) << row.name;
            EXPECT_EQ (formula->getBounds(), row.bounds) << row.name;
            EXPECT_EQ (formula->getJustificationType(), juce::Justification::centred) << row.name;
        }

        // These two buttons are told apart by their tooltips alone, so a change to that wording
        // makes the search fail.
        const Placement byTooltip[] = {
            { "Skip to the previous preset in the current directory.", { 192, 0, 20, 20 } },
            { "Skip to the next preset in the current directory.", { 212, 0, 20, 20 } },
        };

        for (const auto& row : byTooltip)
        {
            auto* const button = ComponentSearch::withTooltip (panel, row.name);
            ASSERT_NE (button, nullptr) << row.name;
            EXPECT_EQ (button->getBounds(), row.bounds) << row.name;
        }

        // The label has to exist in the panel, yet stay hidden.
        EXPECT_FALSE (label (panel, "presetLabel").isVisible());
    }

    // A fresh processor holds the identity matrix, 1 0 0 1, so each output is its own input
    // unchanged.
    TEST (EditorWindow, ShowsTheTooltipsAndFieldTextsOfAFreshProcessor)
    {
        BrindleAudioProcessor processor;
        BrindleAudioProcessorEditor window (&processor);

        struct Coefficient
        {
            const char* name;
            const char* text;
            const char* tooltip;
            const char* value;
        };
        const Coefficient table[] = {
            { "M11", "m11=", "Amount by which the left input goes to the left output.", "1" },
            { "M12", "m12=", "Amount by which the right input goes to the left output.", "0" },
            { "M21", "m21=", "Amount by which the left input goes to the right output.", "0" },
            { "M22", "m22=", "Amount by which the right input goes to the right output.", "1" },
        };

        for (const auto& row : table)
        {
            auto& name = label (window, row.name);
            EXPECT_EQ (name.getText(), row.text);
            EXPECT_EQ (name.getTooltip(), row.tooltip);
            auto& value = label (window, juce::String ("Edit") + row.name);
            EXPECT_EQ (value.getText(), row.value) << row.name;
            // One click opens a value for editing, and leaving the field keeps what was typed
            // instead of discarding it.
            EXPECT_TRUE (value.isEditableOnSingleClick()) << row.name;
            EXPECT_FALSE (value.isEditableOnDoubleClick()) << row.name;
            EXPECT_FALSE (value.doesLossOfFocusDiscardChanges()) << row.name;
        }
    }

    TEST (EditorWindow, EveryWindowMakesTheSharedLookAndFeelTheDefault)
    {
        BrindleAudioProcessor first, second;
        const BrindleAudioProcessorEditor firstWindow (&first);
        auto* const shared = &juce::LookAndFeel::getDefaultLookAndFeel();
        EXPECT_EQ (shared, AutoDeletedLookAndFeel::getInstance());

        juce::LookAndFeel_V4 hostsOwn;
        // The default look is shared by the whole process, so other code can replace it between
        // two windows. The second window has to put the shared one back, not merely find it still
        // in place.
        juce::LookAndFeel::setDefaultLookAndFeel (&hostsOwn);
        const BrindleAudioProcessorEditor secondWindow (&second);

        EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), shared);
    }

    // The fields take their texts when an editor is built: the open one still shows 1 after the
    // restore, while the new one shows 3 and -1. Both editors can exist together because they are
    // constructed directly; createEditorIfNeeded() would return the active one.
    TEST (EditorWindow, AStateRestoredWhileOpenShowsWhenTheEditorOpensAgain)
    {
        BrindleAudioProcessor processor, source;
        source.m11 = 3.0;
        source.m22 = -1.0;
        juce::MemoryBlock state;
        source.getStateInformation (state);

        BrindleAudioProcessorEditor window (&processor);
        processor.setStateInformation (state.getData(), (int) state.getSize());

        EXPECT_EQ (label (window, "EditM11").getText(), "1");
        EXPECT_EQ (label (window, "EditM22").getText(), "1");

        BrindleAudioProcessorEditor reopened (&processor);
        EXPECT_EQ (label (reopened, "EditM11").getText(), "3");
        EXPECT_EQ (label (reopened, "EditM22").getText(), "-1");
    }

    // Members are built in the order of their declaration, which matters here: the window needs
    // the processor, and the image is drawn from the finished window. The picture is taken once,
    // so a change made to the window in a test does not show in at().
    class EditorPixels : public ::testing::Test
    {
    protected:
        EditorPixels()
            : window (&processor)
            , image (window.createComponentSnapshot (window.getLocalBounds(), true, 1.0f))
        {
        }

        juce::Colour at (int x, int y) const { return image.getPixelAt (x, y); }

        BrindleAudioProcessor processor;
        BrindleAudioProcessorEditor window;
        const juce::Image image;
    };

    // The window is 324 by 140, so 323 and 139 are its last column and row. White lies at two
    // opposite corners and blue-grey at the other two.
    TEST_F (EditorPixels, TheWindowsCornersAreWhiteAndBlueGrey)
    {
        EXPECT_EQ (at (0, 0), juce::Colours::white);
        EXPECT_EQ (at (323, 0), blueGrey);
        EXPECT_EQ (at (0, 139), blueGrey);
        EXPECT_EQ (at (323, 139), juce::Colours::white);
    }

    TEST_F (EditorPixels, ThePanelShowsTheGradientOverItsOwnAreaWithoutOutline)
    {
        juce::Image expected (juce::Image::RGB, 324, 96, true);
        {
            // The expected picture starts at its own 0, 0 and is as large as the panel, so a
            // gradient stretched over the whole window would not match it.
            juce::Graphics g (expected);
            Gradients::drawStandardBackground (g, 0, 0, 324, 96);
        }

        // Points of the panel that no widget covers, its edges among them.
        const juce::Point<int> bare[] = { { 0, 24 }, { 0, 60 }, { 323, 50 }, { 160, 46 }, { 2, 95 } };

        // The point 2, 95 is read at row 24 + 95 = 119 of the window, the panel's last. Columns 0
        // and 323 are its outer ones, where an outline would show.
        for (const auto& p : bare)
            EXPECT_EQ (at (p.x, 24 + p.y), expected.getPixelAt (p.x, p.y)) << p.toString();
    }

    TEST_F (EditorPixels, ValueFieldsAreWhiteFramedBlackWithBlackText)
    {
        for (const auto* name : { "EditM11", "EditM12", "EditM21", "EditM22" })
        {
            // The field is a child of the panel, so its own bounds are not the window's.
            // Subtracting the window's screen position gives the pixels of the image: EditM11, at
            // 52, 28 in the panel, comes out at 52, 52.
            const auto field = label (window, name).getScreenBounds() - window.getScreenPosition();
            EXPECT_EQ (at (field.getX(), field.getY()), juce::Colours::black) << name;
            // getRight() and getBottom() are one past the last pixel, so - 1 is the frame itself
            // and - 3 below is already inside the field.
            EXPECT_EQ (at (field.getRight() - 1, field.getBottom() - 1), juce::Colours::black) << name;
            EXPECT_EQ (at (field.getRight() - 3, field.getCentreY()), juce::Colours::white) << name;

            auto darkest = 255;

            for (int x = field.getX() + 2; x < field.getX() + 20; ++x)
                for (int y = field.getY() + 2; y < field.getBottom() - 2; ++y)
                    darkest = juce::jmin (darkest, (int) at (x, y).getBrightness() * 255);

            EXPECT_LT (darkest, 40) << name << ": the value is written in black";
        }
    }

    // A raised tile is lit from the top left: just inside the black frame that corner must be
    // nearly white and the opposite one dark. Swapped values would mean a pressed look.
    TEST_F (EditorPixels, LoadAndSaveAreBevelledTiles)
    {
        for (const auto* name : { "Load", "Save" })
        {
            const auto tile =
                ComponentSearch::named (window, name)->getScreenBounds() - window.getScreenPosition();
            EXPECT_EQ (at (tile.getX(), tile.getY()), juce::Colours::black) << name << ": frame";
            EXPECT_GT (at (tile.getX() + 1, tile.getY() + 1).getBrightness(), 0.9f) << name << ": lit bevel";
            EXPECT_LT (at (tile.getRight() - 2, tile.getBottom() - 2).getBrightness(), 0.5f)
                << name << ": shaded bevel";
        }
    }

    // An underline would be one long unbroken row of link-coloured pixels, while letters give
    // short runs only. The longest run in any row therefore tells the two apart.
    TEST_F (EditorPixels, TheLinkIsNotUnderlined)
    {
        const Bounds link (102, 120, 120, 20);
        int longestRun = 0;

        for (int y = link.getY(); y < link.getBottom(); ++y)
        {
            int run = 0;

            for (int x = link.getX(); x < link.getRight(); ++x)
            {
                const auto pixel = at (x, y);
                // The margin of 40 keeps the background from counting as text: in the blue-grey,
                // blue exceeds red by 225 - 190 = 35, and in white by 0.
                const auto inked = pixel.getBlue() > pixel.getRed() + 40;
                // A pixel that is not inked sets the count back, so separate letters are not added
                // up.
                run = inked ? run + 1 : 0;
                longestRun = juce::jmax (longestRun, run);
            }
        }

        // Without this check, a link that was not drawn at all would pass the one for an
        // underline.
        EXPECT_GT (longestRun, 0) << "the link text is drawn";
        EXPECT_LT (longestRun, 20) << "no line runs under the text";
    }

    TEST (EditorTooltips, HoveringANameShowsItsTooltip)
    {
        if (std::getenv ("DISPLAY") == nullptr)
            GTEST_SKIP() << "tooltips are windows of their own";

        BrindleAudioProcessor processor;
        BrindleAudioProcessorEditor window (&processor);
        PeerInput input (window);
        auto& name = label (window, "M21");

        input.click (label (window, "M11")); // makes the window the active one, as a user's click does
        input.hover (name);
        // The tooltip comes up from a timer, so the message loop has to run for a while after the
        // hover; the time is in milliseconds.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1500);

        juce::TooltipWindow* tip = nullptr;

        for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
            if (auto* t = dynamic_cast<juce::TooltipWindow*> (juce::Desktop::getInstance().getComponent (i)))
                if (t->isVisible())
                    tip = t;

        ASSERT_NE (tip, nullptr) << "no tooltip after 1.5 s";
        // The tooltip's own look works out the size its text needs. The area of 10000 by 10000 is
        // large enough not to restrict it, and only width and height are compared, not the
        // position.
        const auto expected =
            tip->getLookAndFeel().getTooltipBounds (name.getTooltip(),
                                                    tip->getScreenPosition(),
                                                    juce::Rectangle<int> (0, 0, 10000, 10000));
        EXPECT_EQ (tip->getWidth(), expected.getWidth());
        EXPECT_EQ (tip->getHeight(), expected.getHeight());
    }
} // namespace
