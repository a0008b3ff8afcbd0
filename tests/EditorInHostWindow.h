#pragma once

#include "EditorOpenAndClose.h"
#include "TestHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

/** The editor embedded in a host's own top-level window: one suite for every platform's window.
    An executable instantiates it with its host, which gives

        using Window                                    getHandle(), getChildSizes() and isOpen()
        static std::string unavailable()                why no window can be made here; empty if one can
        static std::unique_ptr<Window> open (int, int)  a window with a client area of that size
        static std::string openError (const Window&)    why it did not open
        static void idle (const VstInstance&)           the host's loop for a while, with effEditIdle
        static void handleEvents (const Window&)        one round of the host's loop, without the plug-in
*/
template <typename Host>
class EditorInHostWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (const auto reason = Host::unavailable(); !reason.empty())
            GTEST_SKIP() << reason;

        window = Host::open (400, 200);
        ASSERT_TRUE (window->isOpen()) << Host::openError (*window);
    }

    void openAndClose (const VstInstance& instance) const
    {
        openAndCloseEditor (instance, *window, Host::idle);
    }

    std::unique_ptr<typename Host::Window> window;
};

TYPED_TEST_SUITE_P (EditorInHostWindow);

TYPED_TEST_P (EditorInHostWindow, OpensInTheHostsWindowAndClosesRepeatedly)
{
    const auto instance = TestHost::createInstance();
    ASSERT_NE (instance, nullptr);

    for (int round = 0; round < 3; ++round)
        this->openAndClose (*instance);
}

// The last instance takes JUCE's windowing down with it; the next one starts it again.
TYPED_TEST_P (EditorInHostWindow, OpensAgainAfterTheLastInstanceWasClosed)
{
    for (int round = 0; round < 2; ++round)
    {
        const auto first = TestHost::createInstance();
        const auto second = TestHost::createInstance();
        ASSERT_NE (first, nullptr) << "round " << round;
        ASSERT_NE (second, nullptr) << "round " << round;
        this->openAndClose (*first);
        this->openAndClose (*second);
    }
}

TYPED_TEST_P (EditorInHostWindow, ClosingTheInstanceWithTheEditorOpenRemovesIt)
{
    {
        const auto instance = TestHost::createInstance();
        ASSERT_NE (instance, nullptr);
        ASSERT_EQ (instance->dispatch (vst::effEditOpen, 0, 0, this->window->getHandle()), 1);
        TypeParam::idle (*instance);
    }

    TypeParam::handleEvents (*this->window);
    EXPECT_TRUE (this->window->getChildSizes().empty());
}

REGISTER_TYPED_TEST_SUITE_P (EditorInHostWindow,
                             OpensInTheHostsWindowAndClosesRepeatedly,
                             OpensAgainAfterTheLastInstanceWasClosed,
                             ClosingTheInstanceWithTheEditorOpenRemovesIt);
