#pragma once

#include "hosts/Vst3TestHost.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

/** The size of an open view in a host's window, on every platform. */
namespace Vst3ViewSize
{
    using Size = std::pair<int, int>;

    /** Idles until the view's one child window has the size; what its children measure last. */
    inline std::vector<Size>
        idleUntilTheViewsWindowIs (Vst3TestHost& host, Size size, std::chrono::milliseconds patience)
    {
        std::vector<Size> children;
        host.idleUntil (
            [&]
            {
                children = host.getHostWindow().getChildSizes();
                return children == std::vector<Size>{ size };
            },
            patience);
        return children;
    }

    /** The host's content scale factor on the open view: the view, the size it asked the frame
        for and its window all come to the size. */
    inline void expectTheFactorToGive (Vst3TestHost& host,
                                       float factor,
                                       Size size,
                                       std::chrono::milliseconds patience)
    {
        SCOPED_TRACE ("factor " + std::to_string (factor));
        ASSERT_TRUE (host.setContentScaleFactor (factor)) << host.getError();
        EXPECT_EQ (idleUntilTheViewsWindowIs (host, size, patience), std::vector<Size>{ size });
        EXPECT_EQ (host.askViewSize(), size);
        EXPECT_EQ (host.getViewSize(), size) << "the size the view asked the frame for";
    }
} // namespace Vst3ViewSize
