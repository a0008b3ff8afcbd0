#pragma once

#include "hosts/VstInstance.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using EditorSize = std::pair<int, int>;

/** One round of a host showing the editor: the size the plug-in asks for, the editor embedded at
    that size in the host's window, and nothing left there after effEditClose. The host window gives
    its native handle and the sizes of its child windows; idle runs the host's loop for a while.
*/
template <typename HostWindow, typename Idle>
void openAndCloseEditor (const VstInstance& instance,
                         const HostWindow& host,
                         Idle idle,
                         EditorSize size = { 324, 140 })
{
    vst::ERect* rect = nullptr;
    ASSERT_NE (instance.dispatch (vst::effEditGetRect, 0, 0, &rect), 0);
    ASSERT_NE (rect, nullptr);
    EXPECT_EQ (rect->top, 0);
    EXPECT_EQ (rect->left, 0);
    EXPECT_EQ (rect->bottom, size.second);
    EXPECT_EQ (rect->right, size.first);

    ASSERT_EQ (instance.dispatch (vst::effEditOpen, 0, 0, host.getHandle()), 1);
    idle (instance);
    EXPECT_EQ (host.getChildSizes(), std::vector<EditorSize>{ size });

    EXPECT_EQ (instance.dispatch (vst::effEditClose), 0);
    idle (instance);
    EXPECT_TRUE (host.getChildSizes().empty()) << "the editor stayed in the host's window";
}
