/*
 * Hosts one LV2 plug-in in the process through lilv, and its UI through the dynamic loader. The
 * constructor maps the URIs it needs, builds the options and features, instantiates the plug-in,
 * connects its atom and control ports and activates it; audio buffers are connected block by block
 * before run(). State passes through callbacks as URI-named properties, or through lilv for files
 * and presets. The URID table, the options and the feature list are shared by instance, state and
 * UI, and plug-in code holds pointers into them, so the host object must stay at its address. The
 * editor is opened on the live instance, driven by repeated idle calls and closed before the
 * instance is freed.
 */
#include "Lv2TestHost.h"

#include "EditorIdleLoop.h"

#include <lv2/buf-size/buf-size.h>
#include <lv2/instance-access/instance-access.h>
#include <lv2/presets/presets.h>
#include <lv2/state/state.h>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
    // Also sets what an output port is offered: 8192 less the 8-byte atom header gives 8184 bytes
    // of body.
    constexpr size_t atomBufferSize = 8192;

    // JUCE's base64 alphabet: '.' stands for 0.
    constexpr char juceBase64Digits[] = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";

    /** A lilv node freed with its owner. */
    struct Node
    {
        explicit Node (LilvNode* n)
            : node (n)
        {
        }

        ~Node() { lilv_node_free (node); }

        // A copy would free the same node a second time.
        Node (const Node&) = delete;
        Node& operator= (const Node&) = delete;

        LilvNode* node;
    };

    // The string lilv returns is the caller's to free, so it is copied first. A URI that does not
    // parse as a file URI gives an empty path.
    std::string filePath (const LilvNode* fileUri)
    {
        auto* path = lilv_file_uri_parse (lilv_node_as_uri (fileUri), nullptr);
        std::string result (path != nullptr ? path : "");
        lilv_free (path);
        return result;
    }

    /** What restore reads from: the saved properties and the host that mapped their names. */
    struct SavedState
    {
        // Both references are borrowed, so a SavedState is good only while restoreState() runs.
        const std::vector<Lv2TestHost::StateProperty>& properties;
        LV2_URID_Map& map;
    };
} // namespace

// On failure the constructor returns early with error set and instance null, which the destructor
// relies on to skip the instance.
Lv2TestHost::Lv2TestHost (const std::string& pluginUri, double sampleRate, uint32_t maxBlockLength)
    : maxBlock ((int32_t) maxBlockLength)
{
    // The C callbacks carry no object of their own, so the host travels as the handle and is cast
    // back inside.
    uridMap = { this, [] (LV2_URID_Map_Handle self, const char* uri) {
                   return static_cast<Lv2TestHost*> (self)->map (uri);
               } };
    uridUnmap = { this, [] (LV2_URID_Unmap_Handle self, LV2_URID urid) {
                     return static_cast<const Lv2TestHost*> (self)->unmap (urid);
                 } };

    const auto intType = map (LV2_ATOM__Int);
    sequenceType = map (LV2_ATOM__Sequence);
    chunkType = map (LV2_ATOM__Chunk);
    // Both lengths point at the member maxBlock, so the plug-in reads one value that lives as long
    // as the host. The zeroed entry ends the array, which carries no count.
    options = {
        { LV2_OPTIONS_INSTANCE, 0, map (LV2_BUF_SIZE__minBlockLength), sizeof (int32_t), intType, &maxBlock },
        { LV2_OPTIONS_INSTANCE, 0, map (LV2_BUF_SIZE__maxBlockLength), sizeof (int32_t), intType, &maxBlock },
        { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr }
    };
    // The bounded block length feature has no data; its presence alone is the promise that run()
    // gets no more than the maximum length.
    features = { { LV2_URID__map, &uridMap },
                 { LV2_URID__unmap, &uridUnmap },
                 { LV2_OPTIONS__options, options.data() },
                 { LV2_BUF_SIZE__boundedBlockLength, nullptr } };

    // LV2 wants an array of pointers. They are taken once features is filled and point into it, so
    // features must not change afterwards.
    for (const auto& feature : features)
        featurePointers.push_back (&feature);

    // The null pointer marks the end of the list for plug-in, state and UI alike.
    featurePointers.push_back (nullptr);

    world = lilv_world_new();
    lilv_world_load_all (world);

    const Node uri (lilv_new_uri (world, pluginUri.c_str()));
    // The plug-in found belongs to the world and is not freed here; the URI node is needed for the
    // lookup only.
    plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world), uri.node);

    if (plugin == nullptr)
    {
        error = pluginUri + " is not on LV2_PATH";
        return;
    }

    instance = lilv_plugin_instantiate (plugin, sampleRate, featurePointers.data());

    if (instance == nullptr)
    {
        error = pluginUri + " did not instantiate";
        return;
    }

    // The instance has not been activated yet, so it is freed without deactivation, and nulled so
    // that the destructor does not free it again.
    if (!findPorts())
    {
        lilv_instance_free (instance);
        instance = nullptr;
        return;
    }

    lilv_instance_activate (instance);
}

Lv2TestHost::~Lv2TestHost()
{
    // The UI was given the instance's handle, so it has to be cleaned up while the instance still
    // exists.
    closeEditor();

    if (instance != nullptr)
    {
        lilv_instance_deactivate (instance);
        lilv_instance_free (instance);
    }

    // Last, because plugin points into the world.
    lilv_world_free (world);
}

LV2_URID Lv2TestHost::map (const char* uri)
{
    // The next id is one more than the number of URIs known, as LV2 keeps 0 for no URID: with
    // three known, a new one gets 4 and is stored at index 3. For a known URI emplace inserts
    // nothing and yields the earlier entry, so an id never changes.
    const auto [entry, added] = urids.emplace (uri, (LV2_URID) uriOfUrid.size() + 1);

    if (added)
        uriOfUrid.emplace_back (uri);

    return entry->second;
}

const char* Lv2TestHost::unmap (LV2_URID urid) const
{
    // Ids start at 1 and indices at 0. Zero and ids not handed out yet give null, which
    // saveState() takes as an unknown key or type.
    return urid >= 1 && urid <= uriOfUrid.size() ? uriOfUrid[urid - 1].c_str() : nullptr;
}

// Sorts the ports by type into index lists, then connects atom and control ports to memory of the
// host's own. Audio ports are only listed, for process() to connect. A port of another type fails
// the whole load.
bool Lv2TestHost::findPorts()
{
    const Node audio (lilv_new_uri (world, LV2_CORE__AudioPort));
    const Node atom (lilv_new_uri (world, LV2_ATOM__AtomPort));
    const Node control (lilv_new_uri (world, LV2_CORE__ControlPort));
    const Node input (lilv_new_uri (world, LV2_CORE__InputPort));

    for (uint32_t index = 0; index < lilv_plugin_get_num_ports (plugin); ++index)
    {
        const auto* port = lilv_plugin_get_port_by_index (plugin, index);
        const auto isInput = lilv_port_is_a (plugin, port, input.node);

        // Audio and atom ports are split by direction; control inputs and outputs share one list,
        // since each just needs a float to point at.
        if (lilv_port_is_a (plugin, port, audio.node))
            (isInput ? audioInputs : audioOutputs).push_back (index);
        else if (lilv_port_is_a (plugin, port, atom.node))
            (isInput ? atomInputs : atomOutputs).push_back (index);
        else if (lilv_port_is_a (plugin, port, control.node))
            controlPorts.push_back (index);
        else
        {
            error = "port " + std::to_string (index) + " has a type this host does not know";
            return false;
        }
    }

    // The buffers are all made before a data pointer is handed out. Inputs come first, then
    // outputs, an order resetAtomBuffers() relies on.
    for (size_t i = 0; i < atomInputs.size() + atomOutputs.size(); ++i)
        atomBuffers.emplace_back (atomBufferSize);

    // With one atom input and two outputs, buffer 0 goes to the input, and buffers 1 and 2 to
    // atomOutputs[0] and atomOutputs[1].
    for (size_t i = 0; i < atomBuffers.size(); ++i)
        lilv_instance_connect_port (instance,
                                    i < atomInputs.size() ? atomInputs[i]
                                                          : atomOutputs[i - atomInputs.size()],
                                    atomBuffers[i].data());

    // Controls start at their defaults, as in a host: the enable switch among them, off at zero.
    std::vector<float> defaults (lilv_plugin_get_num_ports (plugin));
    // Filled by port index, for ports of every type; lilv writes NaN where a port states no
    // default, which becomes 0 below.
    lilv_plugin_get_port_ranges_float (plugin, nullptr, nullptr, defaults.data());

    for (const auto index : controlPorts)
        controlValues.push_back (std::isnan (defaults[index]) ? 0.0f : defaults[index]);

    // A separate loop, because adding values may move the vector's storage and leave ports
    // connected to old addresses.
    for (size_t i = 0; i < controlPorts.size(); ++i)
        lilv_instance_connect_port (instance, controlPorts[i], &controlValues[i]);

    return true;
}

// Needed before each run: the plug-in replaces an output's size and type with those of what it
// wrote, and would otherwise find that as its capacity the next time.
void Lv2TestHost::resetAtomBuffers()
{
    for (size_t i = 0; i < atomBuffers.size(); ++i)
    {
        auto* sequence = reinterpret_cast<LV2_Atom_Sequence*> (atomBuffers[i].data());
        const auto isInput = i < atomInputs.size();

        // An input holds an empty sequence; an output offers the whole buffer to write into.
        sequence->atom.size = isInput ? (uint32_t) sizeof (LV2_Atom_Sequence_Body)
                                      : (uint32_t) (atomBufferSize - sizeof (LV2_Atom));
        sequence->atom.type = isInput ? sequenceType : chunkType;
        sequence->body = {};
    }
}

// The arrays must hold one buffer for each audio input and output, in port order, and numFrames
// must not exceed the block length given to the constructor.
void Lv2TestHost::process (const float* const* inputs, float* const* outputs, uint32_t numFrames)
{
    // LV2 connects inputs and outputs through the same non-const pointer, hence the cast.
    for (size_t i = 0; i < audioInputs.size(); ++i)
        connectAudioPort (audioInputs[i], const_cast<float*> (inputs[i]));

    for (size_t i = 0; i < audioOutputs.size(); ++i)
        connectAudioPort (audioOutputs[i], outputs[i]);

    run (numFrames);
}

// A connection lasts until the port is connected again, so run() on its own reuses the buffers
// last set.
void Lv2TestHost::connectAudioPort (uint32_t index, float* buffer)
{
    lilv_instance_connect_port (instance, index, buffer);
}

void Lv2TestHost::run (uint32_t numFrames)
{
    resetAtomBuffers();
    lilv_instance_run (instance, numFrames);
}

// Collects what the plug-in stores, in its order. The list is empty if the plug-in has no state
// interface.
std::vector<Lv2TestHost::StateProperty> Lv2TestHost::saveState()
{
    const auto* state = static_cast<const LV2_State_Interface*> (
        lilv_instance_get_extension_data (instance, LV2_STATE__interface));
    std::vector<StateProperty> properties;

    if (state == nullptr)
        return properties;

    // The store callback is a plain function pointer and cannot capture, so its context goes
    // through the handle.
    struct Saving
    {
        Lv2TestHost& host;
        std::vector<StateProperty>& properties;
    } saving{ *this, properties };

    const auto store =
        [] (LV2_State_Handle handle, uint32_t key, const void* value, size_t size, uint32_t type, uint32_t)
        -> LV2_State_Status
    {
        auto& into = *static_cast<Saving*> (handle);
        // Ids hold only within one host's table, so properties are kept under URIs and can be
        // restored in another host that numbers them differently.
        const auto* keyUri = into.host.unmap (key);
        const auto* typeUri = into.host.unmap (type);

        if (keyUri == nullptr || typeUri == nullptr)
            return LV2_STATE_ERR_UNKNOWN;

        // Copied, as the plug-in's value need not outlive the call; the explicit size keeps zero
        // bytes inside it.
        into.properties.push_back ({ keyUri, typeUri, std::string (static_cast<const char*> (value), size) });
        return LV2_STATE_SUCCESS;
    };

    state->save (lilv_instance_get_handle (instance),
                 store,
                 &saving,
                 LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE,
                 featurePointers.data());
    return properties;
}

// Offers the properties to the plug-in, which asks for the keys it wants. False if it has no state
// interface or reports anything but success.
bool Lv2TestHost::restoreState (const std::vector<StateProperty>& properties)
{
    const auto* state = static_cast<const LV2_State_Interface*> (
        lilv_instance_get_extension_data (instance, LV2_STATE__interface));

    if (state == nullptr)
        return false;

    SavedState saved{ properties, uridMap };

    const auto retrieve = [] (LV2_State_Handle handle,
                              uint32_t key,
                              size_t* size,
                              uint32_t* type,
                              uint32_t* flags) -> const void*
    {
        const auto& from = *static_cast<const SavedState*> (handle);

        for (const auto& property : from.properties)
        {
            // Mapping a known URI returns its existing id, so ids can be compared directly. If a
            // key occurs twice, the first property wins.
            if (from.map.map (from.map.handle, property.key.c_str()) != key)
                continue;

            *size = property.value.size();
            *type = from.map.map (from.map.handle, property.type.c_str());
            *flags = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
            // Points into the caller's properties, which outlast the restore call; a key not found
            // gives null instead.
            return property.value.data();
        }

        return nullptr;
    };

    return state->restore (lilv_instance_get_handle (instance), retrieve, &saved, 0, featurePointers.data())
           == LV2_STATE_SUCCESS;
}

// True means that lilv could read a state from the file; the plug-in's own answer is not part of
// it.
bool Lv2TestHost::restoreStateFile (const std::string& path)
{
    auto* const state = lilv_state_new_from_file (world, &uridMap, nullptr, path.c_str());

    if (state == nullptr)
        return false;

    // Without a function to set port values, lilv restores the properties only, and controlValues
    // keep what they hold.
    lilv_state_restore (state, instance, nullptr, nullptr, 0, featurePointers.data());
    lilv_state_free (state);
    return true;
}

// Needs only the plug-in's description, so it also works when instantiation failed.
std::vector<Lv2TestHost::Preset> Lv2TestHost::getPresets()
{
    std::vector<Preset> presets;

    if (plugin == nullptr)
        return presets;

    auto* const presetClass = lilv_new_uri (world, LV2_PRESETS__Preset);
    auto* const labelProperty = lilv_new_uri (world, LILV_NS_RDFS "label");
    auto* const related = lilv_plugin_get_related (plugin, presetClass);

    LILV_FOREACH (nodes, i, related)
    {
        const auto* const preset = lilv_nodes_get (related, i);
        // The manifest may merely point to the file that describes the preset, so that file is
        // loaded before the label is looked up. A preset without a label gets an empty one.
        lilv_world_load_resource (world, preset);
        auto* const label = lilv_world_get (world, preset, labelProperty, nullptr);
        presets.push_back (
            { lilv_node_as_uri (preset), label != nullptr ? lilv_node_as_string (label) : "" });
        lilv_node_free (label);
    }

    lilv_nodes_free (related);
    lilv_node_free (labelProperty);
    lilv_node_free (presetClass);
    // Sorted by URI so that the result does not depend on lilv's order.
    std::sort (presets.begin(), presets.end(), [] (const auto& a, const auto& b) { return a.uri < b.uri; });
    return presets;
}

bool Lv2TestHost::restorePreset (const std::string& uri)
{
    auto* const node = lilv_new_uri (world, uri.c_str());
    // Brings the preset's data into the world, where the next call looks for it; getPresets() need
    // not have run before.
    lilv_world_load_resource (world, node);
    auto* const state = lilv_state_new_from_world (world, &uridMap, node);
    lilv_node_free (node);

    if (state == nullptr)
        return false;

    lilv_state_restore (state, instance, nullptr, nullptr, 0, featurePointers.data());
    lilv_state_free (state);
    return true;
}

// Uses the first UI lilv lists. After a failure error says why, and closeEditor(), which the
// destructor calls too, releases what was opened.
bool Lv2TestHost::openEditor (unsigned long parentWindow, std::function<void()> handleHostEvents)
{
    hostEvents = std::move (handleHostEvents);
    auto* uis = lilv_plugin_get_uis (plugin);
    const auto* ui = uis != nullptr ? lilv_uis_get (uis, lilv_uis_begin (uis)) : nullptr;

    if (ui == nullptr)
    {
        lilv_uis_free (uis);
        error = "the plug-in has no UI";
        return false;
    }

    // The strings are copied out because the UI's nodes go with the collection freed below.
    const auto uiUri = std::string (lilv_node_as_uri (lilv_ui_get_uri (ui)));
    const auto binary = filePath (lilv_ui_get_binary_uri (ui));
    const auto bundle = filePath (lilv_ui_get_bundle_uri (ui));
    lilv_uis_free (uis);

    // Resolving symbols at once makes a library with missing ones fail here and not in the middle
    // of a later call.
    uiLibrary = dlopen (binary.c_str(), RTLD_NOW | RTLD_LOCAL);
    using GetDescriptor = const LV2UI_Descriptor* (*) (uint32_t);
    const auto getDescriptor = uiLibrary != nullptr
                                   ? reinterpret_cast<GetDescriptor> (dlsym (uiLibrary, "lv2ui_descriptor"))
                                   : nullptr;

    // The plug-in returns null past its last descriptor, so a search without a match leaves
    // uiDescriptor null, which is tested next.
    for (uint32_t i = 0; getDescriptor != nullptr && (uiDescriptor = getDescriptor (i)) != nullptr; ++i)
        if (uiUri == uiDescriptor->URI)
            break;

    if (uiDescriptor == nullptr)
    {
        error = "no UI descriptor for " + uiUri + " in " + binary;
        return false;
    }

    // A member, since the UI may ask for a new size long after this method has returned. The
    // request is only recorded, and 0 reports success.
    uiResize = { this,
                 [] (LV2UI_Feature_Handle self, int width, int height)
                 {
                     static_cast<Lv2TestHost*> (self)->requestedEditorSize = { width, height };
                     return 0;
                 } };

    // The window's id itself is the data, not a pointer to it.
    const LV2_Feature parent{ LV2_UI__parent, reinterpret_cast<void*> (parentWindow) };
    const LV2_Feature instanceAccess{ LV2_INSTANCE_ACCESS_URI, lilv_instance_get_handle (instance) };
    const LV2_Feature resize{ LV2_UI__resize, &uiResize };
    const LV2_Feature idle{ LV2_UI__idleInterface, nullptr };
    // The instance's options, and the UI's scale factor where one is set.
    uiOptions.assign (options.begin(), options.end() - 1);

    if (editorScaleFactor)
        uiOptions.push_back ({ LV2_OPTIONS_INSTANCE,
                               0,
                               map (LV2_UI__scaleFactor),
                               sizeof (float),
                               map (LV2_ATOM__Float),
                               &*editorScaleFactor });

    // The terminator left out of the copy goes in last: two lengths, a scale factor and the end
    // make four entries. The data pointer is taken after that, when the vector grows no more.
    uiOptions.push_back (options.back());
    uiOptionsFeature = { LV2_OPTIONS__options, uiOptions.data() };

    std::vector<const LV2_Feature*> uiFeatures;

    // The instance's features are passed on, with the options replaced by the UI's; the old end
    // marker is skipped and a new one follows the UI's own features.
    for (const auto* feature : featurePointers)
        if (feature != nullptr)
            uiFeatures.push_back (std::string (feature->URI) == LV2_OPTIONS__options ? &uiOptionsFeature
                                                                                     : feature);

    uiFeatures.insert (uiFeatures.end(), { &parent, &instanceAccess, &resize, &idle, nullptr });

    LV2UI_Widget widget = nullptr;
    // Control changes sent by the UI are dropped.
    const auto write = [] (LV2UI_Controller, uint32_t, uint32_t, uint32_t, const void*) {};
    uiHandle = uiDescriptor->instantiate (uiDescriptor,
                                          lilv_node_as_uri (lilv_plugin_get_uri (plugin)),
                                          bundle.c_str(),
                                          write,
                                          this,
                                          &widget,
                                          uiFeatures.data());

    if (uiHandle == nullptr)
        error = "the UI did not instantiate";
    else
        editorWindow = (unsigned long) reinterpret_cast<uintptr_t> (widget);

    return uiHandle != nullptr;
}

// Before the editor opens the factor is just kept for openEditor(). With an open UI it is also
// sent at once, and false means that the UI takes no options or refused this one; the factor is
// kept even then.
bool Lv2TestHost::setEditorScaleFactor (float factor)
{
    editorScaleFactor = factor;

    if (uiHandle == nullptr)
        return true;

    const auto* const interface = uiDescriptor->extension_data != nullptr
                                      ? static_cast<const LV2_Options_Interface*> (
                                          uiDescriptor->extension_data (LV2_OPTIONS__interface))
                                      : nullptr;

    if (interface == nullptr || interface->set == nullptr)
        return false;

    const LV2_Options_Option scale[] = { { LV2_OPTIONS_INSTANCE,
                                           0,
                                           map (LV2_UI__scaleFactor),
                                           sizeof (float),
                                           map (LV2_ATOM__Float),
                                           &*editorScaleFactor },
                                         { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr } };
    return interface->set (uiHandle, scale) == LV2_OPTIONS_SUCCESS;
}

void Lv2TestHost::idleEditor()
{
    // Runs even if no UI is open or the UI has no idle interface.
    if (hostEvents != nullptr)
        hostEvents();

    const auto* idle =
        uiHandle != nullptr && uiDescriptor->extension_data != nullptr
            ? static_cast<const LV2UI_Idle_Interface*> (uiDescriptor->extension_data (LV2_UI__idleInterface))
            : nullptr;

    if (idle == nullptr)
        return;

    // Only the UI's own idle call is timed, not the host's event handling.
    const auto start = std::chrono::steady_clock::now();
    idle->idle (uiHandle);
    longestEditorIdle = std::max (longestEditorIdle, std::chrono::steady_clock::now() - start);
}

std::chrono::steady_clock::duration Lv2TestHost::takeLongestEditorIdle() noexcept
{
    // Resets the record, so each call reports the longest idle since the one before.
    return std::exchange (longestEditorIdle, {});
}

void Lv2TestHost::idleEditorFor (std::chrono::milliseconds duration)
{
    // With the default pause of 2 ms, a duration of 10 ms gives at most six rounds, and fewer if
    // idling is slow.
    EditorIdleLoop::runFor (duration, [this] { idleEditor(); });
}

bool Lv2TestHost::idleEditorUntil (const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    // The condition is checked after a round, so the editor is idled once even if it already
    // holds.
    return EditorIdleLoop::runUntil (
        timeout,
        [this] { idleEditor(); },
        condition);
}

// May be called with no editor open, after a failed opening or repeatedly, as each part is checked
// and then nulled. The scale factor stays for the next opening.
void Lv2TestHost::closeEditor()
{
    // Cleanup is code in the UI's library, and the descriptor lies there too, so both are done
    // with before dlclose.
    if (uiHandle != nullptr)
        uiDescriptor->cleanup (uiHandle);

    uiHandle = nullptr;
    uiDescriptor = nullptr;
    editorWindow = 0;
    hostEvents = nullptr;

    if (uiLibrary != nullptr)
        dlclose (uiLibrary);

    uiLibrary = nullptr;
}

// Reads a decimal byte count, a dot and then the digits. Malformed text gives an empty result, as
// does a count of 0.
std::vector<unsigned char> Lv2TestHost::decodeJuceBase64 (const std::string& text)
{
    const auto dot = text.find ('.');

    // Requires one to nine decimal digits before the first dot, few enough for stoul not to
    // overflow.
    if (dot == 0 || dot > 9 || dot == std::string::npos || text.find_first_not_of ("0123456789") != dot)
        return {};

    const auto count = std::stoul (text.substr (0, dot));

    // Each character holds six bits; a larger count is not JUCE's.
    if (count > (text.size() - dot) * 6 / 8 + 1)
        return {};

    std::vector<unsigned char> bytes (count);
    size_t bit = 0;

    // The text may end with the zero byte a C string keeps.
    for (auto c = text.begin() + (std::ptrdiff_t) dot + 1; c != text.end() && *c != 0; ++c)
    {
        // strchr would also match the terminating zero and yield 64, one past the last digit; the
        // loop's stop at a zero byte prevents that.
        const auto* const digit = std::strchr (juceBase64Digits, *c);

        if (digit == nullptr)
            return {};

        const auto value = (unsigned) (digit - juceBase64Digits);

        // Bits fill each byte from the lowest up. In "1.AA" each A is 1: the first sets bit 0 and
        // the second bit 6, giving 65. Bits past the count are dropped.
        for (unsigned i = 0; i < 6; ++i, ++bit)
            if (bit / 8 < bytes.size() && ((value >> i) & 1) != 0)
                bytes[bit / 8] = (unsigned char) (bytes[bit / 8] | (1u << (bit % 8)));
    }

    return bytes;
}
