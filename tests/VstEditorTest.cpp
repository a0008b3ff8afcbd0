#include "TestHost.h"

#include <gtest/gtest.h>

// Xlib's macros would break the headers above.
#include <X11/Xlib.h>

#include <chrono>
#include <thread>

namespace
{
    using namespace vst;

    /** A top-level X window standing in for the host's editor frame. */
    class HostWindow
    {
    public:
        HostWindow()
            : display (XOpenDisplay (nullptr))
        {
            if (display != nullptr)
            {
                window = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 400, 200, 0, 0, 0);
                XMapWindow (display, window);
                XSync (display, False);
            }
        }

        ~HostWindow()
        {
            if (display != nullptr)
            {
                XDestroyWindow (display, window);
                XCloseDisplay (display);
            }
        }

        bool isOpen() const { return display != nullptr; }

        void* handle() const { return reinterpret_cast<void*> (window); }

        /** The size of each window embedded directly in this one. */
        std::vector<std::pair<int, int>> childSizes() const
        {
            XSync (display, False);
            Window root{}, parent{}, *children = nullptr;
            unsigned int count = 0;
            std::vector<std::pair<int, int>> sizes;

            if (XQueryTree (display, window, &root, &parent, &children, &count) != 0)
            {
                for (unsigned int i = 0; i < count; ++i)
                {
                    XWindowAttributes attributes{};
                    XGetWindowAttributes (display, children[i], &attributes);
                    sizes.emplace_back (attributes.width, attributes.height);
                }

                XFree (children);
            }

            return sizes;
        }

    private:
        Display* display;
        Window window{};
    };

    void idle (const VstInstance& instance)
    {
        for (int i = 0; i < 10; ++i)
        {
            EXPECT_EQ (instance.dispatch (effEditIdle), 0);
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        }
    }

    void openAndCloseEditor (const VstInstance& instance, const HostWindow& host)
    {
        ERect* rect = nullptr;
        ASSERT_NE (instance.dispatch (effEditGetRect, 0, 0, &rect), 0);
        ASSERT_NE (rect, nullptr);
        EXPECT_EQ (rect->top, 0);
        EXPECT_EQ (rect->left, 0);
        EXPECT_EQ (rect->bottom, 140);
        EXPECT_EQ (rect->right, 324);

        ASSERT_EQ (instance.dispatch (effEditOpen, 0, 0, host.handle()), 1);
        idle (instance);
        EXPECT_EQ (host.childSizes(), (std::vector<std::pair<int, int>>{ { 324, 140 } }));

        EXPECT_EQ (instance.dispatch (effEditClose), 0);
        idle (instance);
        EXPECT_TRUE (host.childSizes().empty()) << "the editor stayed in the host's window";
    }

    class VstEditor : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            if (std::getenv ("DISPLAY") == nullptr)
                GTEST_SKIP() << "needs an X display";

            host = std::make_unique<HostWindow>();
            ASSERT_TRUE (host->isOpen());
        }

        std::unique_ptr<HostWindow> host;
    };

    TEST_F (VstEditor, OpensInTheHostsWindowAndClosesRepeatedly)
    {
        const auto instance = TestHost::createInstance();

        for (int round = 0; round < 3; ++round)
            openAndCloseEditor (*instance, *host);
    }

    TEST_F (VstEditor, OpensAgainAfterTheLastInstanceWasClosed)
    {
        for (int round = 0; round < 2; ++round)
        {
            const auto first = TestHost::createInstance();
            const auto second = TestHost::createInstance();
            openAndCloseEditor (*first, *host);
            openAndCloseEditor (*second, *host);
        }
    }

    TEST_F (VstEditor, ClosingTheInstanceWithTheEditorOpenRemovesIt)
    {
        {
            const auto instance = TestHost::createInstance();
            ASSERT_EQ (instance->dispatch (effEditOpen, 0, 0, host->handle()), 1);
            idle (*instance);
        }

        EXPECT_TRUE (host->childSizes().empty());
    }
} // namespace
