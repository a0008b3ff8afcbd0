#include "HostDrivenEventLoop.h"

#include <juce_events/juce_events.h>

#if JUCE_LINUX || JUCE_BSD
namespace juce
{
    // Defined by juce_events on Linux; JUCE's own plug-in wrappers drive their loop with it.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce
#endif

void HostDrivenEventLoop::claimMessageThread()
{
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
}

void HostDrivenEventLoop::processPendingEvents()
{
#if JUCE_LINUX || JUCE_BSD
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
#endif
}
