#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

/** Holds one editor window at its top-left corner, sized to it as scaled, inside a window of the
    host.
*/
class EditorHolder : public juce::Component
{
public:
    EditorHolder (juce::AudioProcessor& processor,
                  std::unique_ptr<juce::AudioProcessorEditor> editor,
                  float scale);

    /** The processor's editor in a new holder, at the scale; null if the processor makes none. */
    static std::unique_ptr<EditorHolder> makeFor (juce::AudioProcessor& processor, float scale);

    /** Tells the processor that its editor goes, then deletes the editor. */
    ~EditorHolder() override;

    /** Embeds this holder in the host's native window: an X11 window id on Linux, an HWND on
        Windows. False, and on no desktop, if there is no such window or no window of the holder's
        own could be made in it.
    */
    bool attachToHostWindow (void* hostWindow);

    /** Draws the editor at the factor, its layout unchanged in logical units, and sizes the
        holder, and so its window in the host's, to the pixels that covers.
    */
    void setScale (float scale);

    /** Paints what waits to be painted now rather than at JUCE's next display-refresh tick, so an
        editor shows as soon as the host's idle call comes.
    */
    void paintPendingAreas();

    /** The holder's own window inside the host's; null while it is on no desktop. */
    void* getNativeWindow() const;

private:
    void showIn (void* hostWindow);

    juce::AudioProcessor& owner;
    std::unique_ptr<juce::AudioProcessorEditor> editor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorHolder)
};
