#pragma once

#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/options/options.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

/** One instance of an LV2 plug-in found on LV2_PATH, hosted through lilv as a host does: with the
    URID map, the options (the block length among them) and the bounded block length, its atom
    ports given empty sequences, its state saved and restored through the state interface, and
    its X11 UI embedded in a window the caller owns and idled from the caller's thread, which is
    the UI's message thread, as a host's UI loop does.
*/
class Lv2TestHost
{
public:
    /** One property of a saved state. */
    struct StateProperty
    {
        std::string key;
        std::string type;
        std::string value;

        bool operator== (const StateProperty& other) const
        {
            return key == other.key && type == other.type && value == other.value;
        }
    };

    /** A preset as a host's preset menu shows it. */
    struct Preset
    {
        std::string uri;
        std::string label;
    };

    Lv2TestHost (const std::string& pluginUri, double sampleRate, uint32_t maxBlockLength);
    ~Lv2TestHost();

    /** False when the plug-in was not found or did not instantiate; getError() says which. */
    bool isLoaded() const noexcept { return instance != nullptr; }
    const std::string& getError() const noexcept { return error; }

    size_t getNumAudioInputs() const noexcept { return audioInputs.size(); }
    size_t getNumAudioOutputs() const noexcept { return audioOutputs.size(); }

    /** Runs one block of at most the maximum block length. */
    void process (const float* const* inputs, float* const* outputs, uint32_t numFrames);

    /** Connects the audio port with the index to the buffer, or leaves it unconnected for null. */
    void connectAudioPort (uint32_t index, float* buffer);

    /** Runs one block on the buffers the audio ports are connected to now. */
    void run (uint32_t numFrames);

    std::vector<StateProperty> saveState();
    bool restoreState (const std::vector<StateProperty>& state);

    /** Restores a state saved as Turtle (the state.ttl a host such as Ardour keeps beside its
        session) the way such hosts do: lilv reads it and hands it to the state interface. */
    bool restoreStateFile (const std::string& path);

    /** The plug-in's presets as hosts list them: each pset:Preset that applies to it, its own file
        loaded for its rdfs:label (empty where it has none), sorted by URI. */
    std::vector<Preset> getPresets();

    /** Restores the preset of that URI as hosts do: lilv reads its state from the world and hands
        it to the state interface. False if lilv finds no such state. */
    bool restorePreset (const std::string& uri);

    /** Instantiates the plug-in's first UI inside the X window; false if it could not. The host's
        own events (those of the window, say) are handled before each idle of the UI, as in the loop
        of a host such as Carla.
    */
    bool openEditor (unsigned long parentWindow, std::function<void()> handleHostEvents = {});

    /** The ui:scaleFactor option, none by default: passed to the UI that the next openEditor
        makes, as a host on a high-density screen does, and set on the open one through its
        options interface, as when the host's window moves to another screen. False if an open UI
        has no such interface or refused the option.
    */
    bool setEditorScaleFactor (float factor);

    /** One round of the host's UI loop: its own events, then the UI's idle. */
    void idleEditor();

    /** Rounds of the UI loop a few milliseconds apart for the duration. */
    void idleEditorFor (std::chrono::milliseconds duration);

    /** Rounds of the UI loop until the condition holds; false if it did not within the timeout. */
    bool idleEditorUntil (const std::function<bool()>& condition, std::chrono::milliseconds timeout);

    void closeEditor();

    /** The longest call of the UI's idle since the last time this was asked, then starts again. */
    std::chrono::steady_clock::duration takeLongestEditorIdle() noexcept;

    /** The X window the UI made inside its parent; 0 while no UI is open. */
    unsigned long getEditorWindow() const noexcept { return editorWindow; }

    /** The size the UI last asked its host for; zero before it asked. */
    std::pair<int, int> getRequestedEditorSize() const noexcept { return requestedEditorSize; }

    /** The bytes of text in JUCE's own base64 form, in which Brindle.lv2 keeps the processor's
        state as a string property: the byte count, a dot, then six bits a character, lowest bits
        first. Empty for text not in that form. Hosts without JUCE read
        states with this.
    */
    static std::vector<unsigned char> decodeJuceBase64 (const std::string& text);

    Lv2TestHost (const Lv2TestHost&) = delete;
    Lv2TestHost& operator= (const Lv2TestHost&) = delete;

private:
    LV2_URID map (const char* uri);
    const char* unmap (LV2_URID urid) const;
    bool findPorts();
    void resetAtomBuffers();

    std::string error;
    std::map<std::string, LV2_URID> urids;
    std::vector<std::string> uriOfUrid;
    LV2_URID_Map uridMap{};
    LV2_URID_Unmap uridUnmap{};
    // Mapped once: a lookup per block would allocate on the audio thread.
    LV2_URID sequenceType = 0, chunkType = 0;

    int32_t maxBlock;
    std::vector<LV2_Options_Option> options;
    std::vector<LV2_Feature> features;
    std::vector<const LV2_Feature*> featurePointers;

    LilvWorld* world = nullptr;
    const LilvPlugin* plugin = nullptr;
    LilvInstance* instance = nullptr;

    std::vector<uint32_t> audioInputs, audioOutputs;
    std::vector<uint32_t> atomInputs, atomOutputs, controlPorts;
    std::vector<std::vector<uint8_t>> atomBuffers;
    std::vector<float> controlValues;

    void* uiLibrary = nullptr;
    const LV2UI_Descriptor* uiDescriptor = nullptr;
    LV2UI_Handle uiHandle = nullptr;
    unsigned long editorWindow = 0;
    std::function<void()> hostEvents;
    std::chrono::steady_clock::duration longestEditorIdle{};
    LV2UI_Resize uiResize{};
    std::optional<float> editorScaleFactor;
    std::vector<LV2_Options_Option> uiOptions;
    LV2_Feature uiOptionsFeature{};
    std::pair<int, int> requestedEditorSize{ 0, 0 };
};
