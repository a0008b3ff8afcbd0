#pragma once

#include "hosts/Vst3HostObject.h"

#include <pluginterfaces/gui/iplugview.h>

#include <chrono>
#include <utility>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

/** The view's frame, with whatever else the platform's hosts offer through it. The host window
    keeps its size; the view is told the size it asked for, as the SDK's sequence has it. */
template <typename... Others>
class Vst3ViewFrameBase : public Vst3HostObject<Steinberg::IPlugFrame, Others...>
{
public:
    explicit Vst3ViewFrameBase (std::pair<int, int>& sizeToKeep)
        : viewSize (sizeToKeep)
    {
    }

    Steinberg::tresult PLUGIN_API resizeView (Steinberg::IPlugView* resized,
                                              Steinberg::ViewRect* newSize) override
    {
        if (resized == nullptr || newSize == nullptr)
            return Steinberg::kInvalidArgument;

        viewSize = { newSize->getWidth(), newSize->getHeight() };
        resized->onSize (newSize);
        return Steinberg::kResultTrue;
    }

private:
    std::pair<int, int>& viewSize;
};

#if defined(_WIN32)
/** The view's frame: on Windows the plug-in's windows get their messages from the host's own
    message loop. */
class Vst3ViewFrame final : public Vst3ViewFrameBase<>
{
public:
    using Vst3ViewFrameBase::Vst3ViewFrameBase;
};
#else
struct pollfd;

/** The view's frame, which also offers the host's run loop: on Linux the plug-in has no event
    loop of its own once it is embedded, and registers its file descriptors and timers here. */
class Vst3ViewFrame final : public Vst3ViewFrameBase<Steinberg::Linux::IRunLoop>
{
public:
    using Vst3ViewFrameBase::Vst3ViewFrameBase;

    Steinberg::tresult PLUGIN_API registerEventHandler (Steinberg::Linux::IEventHandler* handler,
                                                        Steinberg::Linux::FileDescriptor fd) override;
    Steinberg::tresult PLUGIN_API unregisterEventHandler (Steinberg::Linux::IEventHandler* handler) override;
    Steinberg::tresult PLUGIN_API registerTimer (Steinberg::Linux::ITimerHandler* handler,
                                                 Steinberg::Linux::TimerInterval milliseconds) override;
    Steinberg::tresult PLUGIN_API unregisterTimer (Steinberg::Linux::ITimerHandler* handler) override;

    size_t getFdCount() const noexcept { return handlers.size(); }

    /** Waits up to the given time, or until the next timer is due, for a registered descriptor to
        be readable; then calls the handlers of the readable descriptors and of the due timers. */
    void run (std::chrono::milliseconds wait);

private:
    using Clock = std::chrono::steady_clock;

    struct Handler
    {
        Steinberg::Linux::IEventHandler* handler;
        Steinberg::Linux::FileDescriptor fd;
    };

    struct Timer
    {
        Steinberg::Linux::ITimerHandler* handler;
        std::chrono::milliseconds interval;
        Clock::time_point due;
    };

    void callReadyHandlers (const std::vector<pollfd>& descriptors);
    void callDueTimers();

    std::vector<Handler> handlers;
    std::vector<Timer> timers;
};
#endif

#pragma GCC diagnostic pop
