#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Calls back when the pointer leaves the window of a component while this watches it: the
    component's top-level component, embedded windows and all.
*/
class PointerLeaveWatcher : private juce::MouseListener
{
public:
    explicit PointerLeaveWatcher (std::function<void()> onLeave);
    ~PointerLeaveWatcher() override;

    /** Starts watching the window the component is in; nothing if it is in none. */
    void watchWindowOf (juce::Component& component);

    void stopWatching();

    /** Whether the pointer is over the window the component is in, asked of the system now. */
    static bool isOverWindowOf (const juce::Component& component);

private:
    void mouseExit (const juce::MouseEvent& event) override;

    std::function<void()> onLeave;
    juce::Component::SafePointer<juce::Component> window;

    JUCE_DECLARE_NON_COPYABLE (PointerLeaveWatcher)
};
