/*
 * Checks a host window's captures against pixels computed from the same list of patches. The
 * patches become child windows of the host on a second X connection, while expectedPixels paints
 * the list in memory, with later entries over earlier ones as the children stack. Captures are
 * compared before and after a second window of the same size opens. Rectangles that leave the
 * window or have no area must give an empty result.
 */
#include "hosts/XHostWindow.h"

#include <gtest/gtest.h>

// Xlib's macros would break the headers above.
#include <X11/Xlib.h>

#include <cstdlib>

namespace
{
    // Position is relative to the host window's top left corner; the colour is 0xRRGGBB.
    struct Patch
    {
        int x, y, width, height;
        uint32_t rgb;
    };

    /** Windows of plain colour embedded in a host window, drawn by the X server on a connection of
        their own, as a plug-in's windows would be.
    */
    class EmbeddedPatches
    {
    public:
        EmbeddedPatches (unsigned long parent, const std::vector<Patch>& patches)
            : display (XOpenDisplay (nullptr))
        {
            const auto colormap = DefaultColormap (display, DefaultScreen (display));

            for (const auto& patch : patches)
            {
                // Scaled to 16 bits per component, as X colours are.
                XColor colour{};
                // Multiplying by 0x101 repeats the byte, so 0x33 becomes 0x3333 and 0xff the full
                // 0xffff; a shift by 8 would stop at 0xff00.
                colour.red = (unsigned short) (((patch.rgb >> 16) & 0xff) * 0x101);
                colour.green = (unsigned short) (((patch.rgb >> 8) & 0xff) * 0x101);
                colour.blue = (unsigned short) ((patch.rgb & 0xff) * 0x101);
                // Fills in colour.pixel, which the window below takes as its background.
                XAllocColor (display, colormap, &colour);

                // The server paints the background itself, so no expose events need handling. With
                // no border, the patch covers exactly its width and height.
                const auto child = XCreateSimpleWindow (display,
                                                        parent,
                                                        patch.x,
                                                        patch.y,
                                                        (unsigned int) patch.width,
                                                        (unsigned int) patch.height,
                                                        0,
                                                        0,
                                                        colour.pixel);
                XMapWindow (display, child);
            }

            // Requests on separate connections have no order between them, so the windows must
            // exist on the server before the host's connection captures them.
            XSync (display, False);
        }

        // Closing the connection also destroys the windows made on it.
        ~EmbeddedPatches() { XCloseDisplay (display); }

        // A copy would close the same connection twice.
        EmbeddedPatches (const EmbeddedPatches&) = delete;
        EmbeddedPatches& operator= (const EmbeddedPatches&) = delete;

    private:
        Display* display;
    };

    /** What a capture of the rectangle should hold: the last patch over each pixel, else the background. */
    XHostWindow::Pixels
        expectedPixels (const std::vector<Patch>& patches, int x, int y, int width, int height)
    {
        XHostWindow::Pixels pixels{ width, height, {} };

        for (int row = y; row < y + height; ++row)
        {
            for (int column = x; column < x + width; ++column)
            {
                auto rgb = XHostWindow::backgroundRgb;

                // No early exit, as the last match must win: pixel (45, 25) is in both the
                // 0x3366cc and the 0xfedcba patch and ends as 0xfedcba.
                for (const auto& p : patches)
                    if (column >= p.x && column < p.x + p.width && row >= p.y && row < p.y + p.height)
                        rgb = p.rgb;

                pixels.rgb.push_back (rgb);
            }
        }

        return pixels;
    }

    class XHostWindowCapture : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            if (std::getenv ("DISPLAY") == nullptr)
                GTEST_SKIP() << "needs an X display";
        }
    };

    TEST_F (XHostWindowCapture, ShowsEmbeddedWindowsInTheirColoursEvenWhenCovered)
    {
        constexpr int width = 64, height = 48;
        XHostWindow host (width, height);
        ASSERT_TRUE (host.isOpen()) << host.getOpenError();

        // Each component on its own, mixed values, an overlap and the far corner.
        const std::vector<Patch> patches = { { 0, 0, 8, 8, 0xff0000 },     { 8, 0, 8, 8, 0x00ff00 },
                                             { 0, 8, 8, 8, 0x0000ff },     { 20, 10, 30, 20, 0x3366cc },
                                             { 40, 20, 16, 16, 0xfedcba }, { 60, 44, 4, 4, 0x010203 } };
        const EmbeddedPatches embedded (host.getWindowId(), patches);

        struct Rectangle
        {
            int x, y, width, height;
        };

        // The whole window, a part whose edges cut through patches, and the last pixel alone,
        // which is 0x010203.
        const Rectangle rectangles[] = { { 0, 0, width, height }, { 5, 3, 40, 30 }, { 63, 47, 1, 1 } };

        const auto expectCaptures = [&]
        {
            for (const auto& r : rectangles)
            {
                SCOPED_TRACE (testing::Message() << r.x << "," << r.y << " " << r.width << "x" << r.height);
                EXPECT_TRUE (host.capture (r.x, r.y, r.width, r.height)
                             == expectedPixels (patches, r.x, r.y, r.width, r.height));
            }
        };

        expectCaptures();

        const XHostWindow cover (width, height);
        ASSERT_TRUE (cover.isOpen()) << cover.getOpenError();
        SCOPED_TRACE ("covered by another window");
        expectCaptures();
    }

    TEST_F (XHostWindowCapture, IsEmptyOutsideTheWindow)
    {
        const XHostWindow host (32, 16);
        ASSERT_TRUE (host.isOpen()) << host.getOpenError();
        EXPECT_EQ (host.capture().rgb.size(), 32u * 16u);

        // One step over each edge, such as 29 + 4 = 33 columns of 32, then zero width and zero
        // height. A rectangle partly inside is refused whole, not clipped.
        const int rectangles[][4] = { { -1, 0, 4, 4 }, { 0, -1, 4, 4 }, { 29, 0, 4, 4 },
                                      { 0, 13, 4, 4 }, { 0, 0, 0, 4 },  { 0, 0, 4, 0 } };

        for (const auto& r : rectangles)
        {
            const auto pixels = host.capture (r[0], r[1], r[2], r[3]);
            EXPECT_EQ (pixels.width, 0);
            EXPECT_TRUE (pixels.rgb.empty());
        }
    }
} // namespace
