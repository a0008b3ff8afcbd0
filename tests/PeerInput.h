#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Puts a component on the desktop and feeds its window the mouse and key events that a user's
    clicks and typing produce, through the same entry points as the windowing system.
*/
class PeerInput
{
public:
    explicit PeerInput (juce::Component& windowContent)
        : content (windowContent)
    {
        content.addToDesktop (0);
        content.setVisible (true);
        settle();
    }

    ~PeerInput() { content.removeFromDesktop(); }

    /** A left click at the centre of target. */
    void click (juce::Component& target)
    {
        const auto centre = centreOf (target);
        // Far enough apart in time that two clicks never make a double click.
        time += 1000;
        sendMouse (centre, juce::ModifierKeys::leftButtonModifier);
        sendMouse (centre, {});
        settle();
    }

    /** The pointer comes to rest over the centre of target. */
    void hover (juce::Component& target)
    {
        // JUCE also polls the system pointer, so it is moved there too.
        juce::Desktop::setMousePosition (target.getScreenBounds().getCentre());
        time += 1000;
        sendMouse (centreOf (target), {});
    }

    void type (const juce::String& text)
    {
        for (const auto character : text)
            getPeer().handleKeyPress (juce::KeyPress ((int) character, {}, character));
    }

    void press (int keyCode)
    {
        getPeer().handleKeyPress (juce::KeyPress (keyCode));
        settle();
    }

    /** Lets the messages that the events posted run. */
    static void settle() { juce::MessageManager::getInstance()->runDispatchLoopUntil (20); }

private:
    juce::ComponentPeer& getPeer() const { return *content.getPeer(); }

    juce::Point<float> centreOf (juce::Component& target) const
    {
        return content.getLocalPoint (&target, target.getLocalBounds().getCentre()).toFloat();
    }

    void sendMouse (juce::Point<float> position, juce::ModifierKeys buttons)
    {
        getPeer().handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse,
                                    position,
                                    buttons,
                                    juce::MouseInputSource::defaultPressure,
                                    juce::MouseInputSource::defaultOrientation,
                                    time);
    }

    juce::Component& content;
    juce::int64 time = juce::Time::currentTimeMillis();

    JUCE_DECLARE_NON_COPYABLE (PeerInput)
};
