/*
 * Opens the plug-in's editor inside a window of an LV2 host and runs it from the host's calls.
 * instantiate has openEditor find the window and the processor among the features and embed the
 * editor, then gives the host the native window and its size. From then on idle handles events and
 * paints, setOptions changes the scale, and cleanup frees the UI. Opening, idling, rescaling and
 * closing each claim JUCE's message thread for the calling thread first.
 */
#include "Lv2Ui.h"

#include "Lv2Binding.h"
#include "Lv2Features.h"
#include "core/BrindleAudioProcessor.h"
#include "core/BrindleIdentity.h"
#include "embedding/EditorHolder.h"
#include "embedding/EditorScale.h"
#include "embedding/HostDrivenEventLoop.h"
#include "embedding/SharedGuiServices.h"

#include <lv2/atom/atom.h>
#include <lv2/instance-access/instance-access.h>

#include <string_view>

namespace
{
    // The cast is unchecked, so Data must be the type that LV2 defines for the URI.
    template <typename Data>
    const Data* featureData (const LV2_Feature* const* features, const char* uri)
    {
        return static_cast<const Data*> (Lv2Features::find (features, uri));
    }

    // The ui:scaleFactor among the host's options, which name their keys and types by URID.
    std::optional<float> scaleAmong (const LV2_Options_Option* option, const LV2_URID_Map* map)
    {
        if (map == nullptr || map->map == nullptr || option == nullptr)
            return {};

        // URIDs are numbers the host hands out at run time, so both URIs are mapped before any
        // option can be compared.
        const auto scaleKey = map->map (map->handle, LV2_UI__scaleFactor);
        const auto floatType = map->map (map->handle, LV2_ATOM__Float);

        // A key of 0 ends the array. An option with the right key but another type or size, such
        // as an 8-byte double, is passed over rather than read as a float.
        for (; option->key != 0; ++option)
            if (option->key == scaleKey && option->context == LV2_OPTIONS_INSTANCE
                && option->type == floatType && option->size == sizeof (float) && option->value != nullptr)
                return EditorScale::fromHost (*static_cast<const float*> (option->value));

        return {};
    }

    std::optional<float> hostScale (const LV2_Feature* const* features)
    {
        // Empty if the host offers no options or no map; openEditor hands the result to
        // EditorScale::of either way.
        return scaleAmong (featureData<LV2_Options_Option> (features, LV2_OPTIONS__options),
                           featureData<LV2_URID_Map> (features, LV2_URID__map));
    }
} // namespace

const LV2UI_Descriptor& Lv2Ui::descriptor() noexcept
{
    // The null is port_event: the UI takes no port updates from the host.
    static const LV2UI_Descriptor ui{ BrindleIdentity::lv2UiUri,
                                      instantiate,
                                      cleanup,
                                      nullptr,
                                      extensionData };
    return ui;
}

// The map and the resize feature are used again by setOptions and tellSize, so the host's data
// must stay valid as long as the UI, not just during instantiate.
Lv2Ui::Lv2Ui (std::unique_ptr<EditorHolder> h, const LV2_Feature* const* features) noexcept
    : holder (std::move (h))
    , map (featureData<LV2_URID_Map> (features, LV2_URID__map))
    , resize (featureData<LV2UI_Resize> (features, LV2_UI__resize))
{
}

// The editor goes on the thread that cleans the UI up.
Lv2Ui::~Lv2Ui() { HostDrivenEventLoop::claimMessageThread(); }

LV2UI_Handle Lv2Ui::instantiate (const LV2UI_Descriptor*,
                                 const char*,
                                 const char*,
                                 LV2UI_Write_Function,
                                 LV2UI_Controller,
                                 LV2UI_Widget* widget,
                                 const LV2_Feature* const* features) noexcept
{
    if (widget == nullptr)
        return nullptr;

    try
    {
        // The lambda names its return type because it returns both nullptr and an Lv2Ui*, from
        // which the compiler could not deduce one.
        return SharedGuiServices::makeUser (
            [widget, features]() -> Lv2Ui*
            {
                auto holder = openEditor (features);

                if (holder == nullptr)
                    return nullptr;

                *widget = holder->getNativeWindow();
                // The move leaves the local holder null, so the widget is read from it before
                // this. Only ownership passes on; the holder and its window stay where they are.
                auto* const ui = new Lv2Ui (std::move (holder), features);
                ui->tellSize();
                return ui;
            });
    }
    catch (...)
    {
    }

    return nullptr;
}

// The editor embedded in the host's window; null if either the window or the instance is
// missing, or the editor could not be embedded.
std::unique_ptr<EditorHolder> Lv2Ui::openEditor (const LV2_Feature* const* features)
{
    auto* const parent = Lv2Features::find (features, LV2_UI__parent);
    // Instance access gives the plug-in's own handle, which works only with the UI and the
    // instance in one process.
    auto* const processor = Lv2Binding::processorOf (Lv2Features::find (features, LV2_INSTANCE_ACCESS_URI));

    if (parent == nullptr || processor == nullptr)
        return {};

    // Comes before the editor is made, as JUCE expects its components to be created and used on
    // the message thread.
    HostDrivenEventLoop::claimMessageThread();
    auto holder = EditorHolder::makeFor (*processor, EditorScale::of (hostScale (features)));

    // If attaching fails, the holder goes out of scope here and takes the editor with it.
    if (holder == nullptr || !holder->attachToHostWindow (parent))
        return {};

    return holder;
}

void Lv2Ui::tellSize() const
{
    // Both the feature and its function are optional; without them the host is simply not told.
    if (resize != nullptr && resize->ui_resize != nullptr)
        resize->ui_resize (resize->handle, holder->getWidth(), holder->getHeight());
}

void Lv2Ui::cleanup (LV2UI_Handle ui) noexcept
{
    if (ui == nullptr)
        return;

    try
    {
        SharedGuiServices::deleteUser (static_cast<Lv2Ui*> (ui));
    }
    catch (...)
    {
    }
}

int Lv2Ui::idle (LV2UI_Handle ui) noexcept
{
    // A result other than 0 tells the host that the UI is closed and needs no more idle calls. An
    // exception below still ends in 0, so the host goes on calling.
    if (ui == nullptr)
        return 1;

    try
    {
        HostDrivenEventLoop::claimMessageThread();
        // Events come before painting, so that areas they mark for repainting are drawn in this
        // same call.
        HostDrivenEventLoop::processPendingEvents();
        static_cast<Lv2Ui*> (ui)->holder->paintPendingAreas();
    }
    catch (...)
    {
    }

    return 0;
}

uint32_t Lv2Ui::getOptions (LV2_Handle, LV2_Options_Option*) noexcept { return LV2_OPTIONS_ERR_BAD_KEY; }

// A new ui:scaleFactor, as when the host's window moves to another screen.
uint32_t Lv2Ui::setOptions (LV2_Handle handle, const LV2_Options_Option* options) noexcept
{
    if (handle == nullptr)
        return LV2_OPTIONS_ERR_UNKNOWN;

    try
    {
        // The handle is the UI's, although the options interface declares it as LV2_Handle,
        // because the host got this interface from the UI's extensionData.
        auto& ui = *static_cast<Lv2Ui*> (handle);
        const auto scale = scaleAmong (options, ui.map);

        // Decided before the thread is claimed, so options without a usable scale leave the editor
        // alone.
        if (!scale)
            return LV2_OPTIONS_ERR_BAD_KEY;

        HostDrivenEventLoop::claimMessageThread();
        ui.holder->setScale (*scale);
        // Follows setScale, since the size to report is the one at the new scale.
        ui.tellSize();
        return LV2_OPTIONS_SUCCESS;
    }
    catch (...)
    {
    }

    return LV2_OPTIONS_ERR_UNKNOWN;
}

const void* Lv2Ui::extensionData (const char* uri) noexcept
{
    // Both interfaces are static, as the host keeps the pointers it is given.
    static const LV2UI_Idle_Interface idleInterface{ idle };
    static const LV2_Options_Interface optionsInterface{ getOptions, setOptions };

    if (uri == nullptr)
        return nullptr;

    if (std::string_view (uri) == LV2_UI__idleInterface)
        return &idleInterface;

    return std::string_view (uri) == LV2_OPTIONS__interface ? &optionsInterface : nullptr;
}
