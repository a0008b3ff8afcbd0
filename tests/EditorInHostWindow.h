#pragma once

#include "EditorOpenAndClose.h"
#include "TestHost.h"

#include <gtest/gtest.h>

#include <limits>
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

    void openAndClose (const VstInstance& instance, EditorSize size = { 324, 140 }) const
    {
        openAndCloseEditor (instance, *window, Host::idle, size);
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

// The host's factor scales the rectangle it is told and the editor's window alike.
TYPED_TEST_P (EditorInHostWindow, TheHostsScaleFactorScalesTheRectangleAndTheWindow)
{
    const struct
    {
        float factor;
        EditorSize size;
    } rows[] = { { 1.0f, { 324, 140 } },
                 { 1.25f, { 405, 175 } },
                 { 1.5f, { 486, 210 } },
                 { 2.0f, { 648, 280 } } };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.factor);
        const auto instance = TestHost::createInstance();
        ASSERT_NE (instance, nullptr);
        EXPECT_EQ (instance->setEditorScale (row.factor), 1);
        this->openAndClose (*instance, row.size);
    }
}

// A factor sent while the editor shows, as when its window moves to another screen.
TYPED_TEST_P (EditorInHostWindow, AScaleFactorSentWhileTheEditorIsOpenResizesItsWindow)
{
    const auto instance = TestHost::createInstance();
    ASSERT_NE (instance, nullptr);
    ASSERT_EQ (instance->dispatch (vst::effEditOpen, 0, 0, this->window->getHandle()), 1);

    for (const auto& [factor, size] :
         { std::pair (2.0f, EditorSize (648, 280)), std::pair (1.0f, EditorSize (324, 140)) })
    {
        ASSERT_EQ (instance->setEditorScale (factor), 1);
        vst::ERect* rect = nullptr;
        ASSERT_NE (instance->dispatch (vst::effEditGetRect, 0, 0, &rect), 0);
        EXPECT_EQ (EditorSize (rect->right, rect->bottom), size);
        TypeParam::idle (*instance);
        EXPECT_EQ (this->window->getChildSizes(), std::vector<EditorSize>{ size });
    }

    EXPECT_EQ (instance->dispatch (vst::effEditClose), 0);
}

TYPED_TEST_P (EditorInHostWindow, AFactorNoWindowCanHaveIsRefusedAndChangesNothing)
{
    const auto instance = TestHost::createInstance();
    ASSERT_NE (instance, nullptr);

    for (const auto factor : { 0.0f,
                               -2.0f,
                               0.25f,
                               8.0f,
                               std::numeric_limits<float>::quiet_NaN(),
                               std::numeric_limits<float>::infinity() })
        EXPECT_EQ (instance->setEditorScale (factor), 0) << factor;

    // The same request with another value is another vendor's.
    EXPECT_EQ (instance->dispatch (vst::effVendorSpecific, vst::editorScaleIndex, 0, nullptr, 2.0f), 0);
    this->openAndClose (*instance);
}

REGISTER_TYPED_TEST_SUITE_P (EditorInHostWindow,
                             OpensInTheHostsWindowAndClosesRepeatedly,
                             OpensAgainAfterTheLastInstanceWasClosed,
                             ClosingTheInstanceWithTheEditorOpenRemovesIt,
                             TheHostsScaleFactorScalesTheRectangleAndTheWindow,
                             AScaleFactorSentWhileTheEditorIsOpenResizesItsWindow,
                             AFactorNoWindowCanHaveIsRefusedAndChangesNothing);
