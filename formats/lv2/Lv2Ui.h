#pragma once

#include <juce_core/juce_core.h>
#include <lv2/options/options.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <memory>

class EditorHolder;

/** The X11 UI of one instance: the processor's editor, which the UI reaches through
    instance-access, embedded in the host's parent window at its fixed size times the host's
    ui:scaleFactor, which the host may pass when it makes the UI and set again later through the
    options interface, or else the desktop's factor.

    The host's UI thread, which makes the UI, idles it and cleans it up, is made JUCE's message
    thread on each of those calls; the idle call runs JUCE's messages and paints what is pending.
    A UI counts as a user of JUCE's shared GUI services, as an instance does.
*/
class Lv2Ui
{
public:
    static const LV2UI_Descriptor& descriptor() noexcept;

    ~Lv2Ui();

private:
    Lv2Ui (std::unique_ptr<EditorHolder> holder, const LV2_Feature* const* features) noexcept;

    static LV2UI_Handle instantiate (const LV2UI_Descriptor*,
                                     const char* pluginUri,
                                     const char* bundlePath,
                                     LV2UI_Write_Function,
                                     LV2UI_Controller,
                                     LV2UI_Widget* widget,
                                     const LV2_Feature* const* features) noexcept;
    static std::unique_ptr<EditorHolder> openEditor (const LV2_Feature* const* features);
    static void cleanup (LV2UI_Handle) noexcept;
    static int idle (LV2UI_Handle) noexcept;
    static uint32_t getOptions (LV2_Handle, LV2_Options_Option*) noexcept;
    static uint32_t setOptions (LV2_Handle, const LV2_Options_Option* options) noexcept;
    static const void* extensionData (const char* uri) noexcept;

    /** The holder's size to the host, through ui:resize where it offers it. */
    void tellSize() const;

    std::unique_ptr<EditorHolder> holder;
    // The host's, for the UI's life.
    const LV2_URID_Map* map;
    const LV2UI_Resize* resize;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Lv2Ui)
};
