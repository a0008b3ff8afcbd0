#pragma once

#include "hosts/EditorIdleLoop.h"

#if defined(_WIN32)
#include "hosts/Win32HostWindow.h"
#else
#include "hosts/XHostWindow.h"
#endif

#include <array>
#include <chrono>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace Steinberg
{
    class IPlugView;

    namespace Vst
    {
        class IAudioProcessor;
        class IComponent;
        class IEditController;
    } // namespace Vst
} // namespace Steinberg

/** A small VST3 host on the SDK's interfaces, used the way Linux hosts such as Carla use them: the
    bundle's library is opened with dlopen and ModuleEntry, its audio effect's component and edit
    controller are created through the factory, initialised with a host context and connected to
    each other, the state goes through IBStream, audio through IAudioProcessor, and the editor's
    view is embedded in an XHostWindow with an IPlugFrame that offers the host's IRunLoop.

    Everything happens on the thread that calls it. JUCE's wrapper makes that thread its message
    thread once a view is attached; from then on the plug-in's messages, timers and X events run
    only inside idle(), which also lets the host window pass the focus on, as a host's loop does.

    Built for Windows, it is used as Windows hosts use the SDK: LoadLibrary and InitDll, and the
    view in a Win32HostWindow as an HWND, whose messages idle() dispatches.
*/
class Vst3ViewFrame;

class Vst3TestHost
{
public:
    using Bytes = std::vector<unsigned char>;

#if defined(_WIN32)
    using HostWindow = Win32HostWindow;
#else
    using HostWindow = XHostWindow;
#endif

    /** Loads the bundle's plug-in and makes one instance of it; isLoaded() tells whether it could. */
    explicit Vst3TestHost (const std::string& bundlePath);
    ~Vst3TestHost();

    bool isLoaded() const noexcept { return controller != nullptr; }

    /** The name and vendor that the factory gives the audio effect's class. */
    const std::string& getClassName() const noexcept { return className; }
    const std::string& getClassVendor() const noexcept { return classVendor; }

    using ClassId = std::array<char, 16>;

    /** The audio effect's class ID as the factory gives it, which preset files name. */
    const ClassId& getClassId() const noexcept { return classId; }

    /** The channel count of each audio bus the component has as input, or as output. */
    std::vector<int> getAudioBusChannels (bool inputs) const;

    /** Why the plug-in could not be loaded, or what the last call that failed said. */
    const std::string& getError() const noexcept { return error; }

    /** What IComponent::getState writes; empty if it fails. */
    Bytes getState();

    /** A host's stream hands over what read() asks for, or as here at most readLimit bytes a call,
        which IBStream allows. */
    static constexpr size_t wholeReads = std::numeric_limits<size_t>::max();

    /** What a host does when a project loads: IComponent::setState, then the same bytes to
        IEditController::setComponentState, each through a stream that gives at most readLimit
        bytes a read. True if the component took them. */
    bool setState (const Bytes& state, size_t readLimit = wholeReads);

    using Channels = std::array<std::vector<float>, 2>;

    /** One block of stereo audio through IAudioProcessor::process, from setupProcessing to
        setActive (false) again; the two output channels, or empty ones if a step failed. */
    Channels process (const Channels& input);

    /** What a host does before its audio callbacks: setupProcessing for blocks of at most
        maxFrames, both stereo buses on, setActive and setProcessing. False if a step failed. */
    bool startProcessing (int maxFrames);

    /** One IAudioProcessor::process of stereo audio between startProcessing and stopProcessing,
        as a host's audio callback makes it; the host side allocates nothing. */
    bool processBlock (const float* const* inputs, float* const* outputs, int frames) noexcept;

    /** setProcessing (false) and setActive (false); nothing if processing was not started. */
    void stopProcessing();

    /** createView ("editor"), setFrame, then attached in a new host window of the size getSize
        gives. False, with getError() saying why, if any step fails. */
    bool openEditor();

#if !defined(_WIN32)
    /** What the host windows of later openEditor calls do with the X focus. */
    void setHostWindowFocus (XHostWindow::Focus focus) noexcept { hostWindowFocus = focus; }
#endif

    /** removed(), setFrame (nullptr) and release, then the host window goes. */
    void closeEditor();

    bool isEditorOpen() const noexcept { return view != nullptr; }

    /** The window the view is embedded in; only while isEditorOpen(). */
    const HostWindow& getHostWindow() const noexcept { return *hostWindow; }

    /** The view's size, as getSize reported it before attaching or resizeView asked for since. */
    std::pair<int, int> getViewSize() const noexcept { return viewSize; }

    /** What the view's getSize gives now; { 0, 0 } if the editor is not open or getSize fails. */
    std::pair<int, int> askViewSize() const;

    /** IPlugViewContentScaleSupport::setContentScaleFactor of the open view; false if the view
        has no such interface or refuses the factor. */
    bool setContentScaleFactor (float factor);

    /** One round of the host's loop. On Linux it waits up to the given time for a registered file
        descriptor to be readable, calls the handlers of those that are and of the timers that are
        due, and lets the host window handle its events; on Windows it dispatches the thread's
        messages and waits. */
    void idle (std::chrono::milliseconds wait = EditorIdleLoop::pause);

    void idleFor (std::chrono::milliseconds duration);

    /** Idles until the condition holds, checked after each round; false on timeout. */
    bool idleUntil (const std::function<bool()>& condition, std::chrono::milliseconds timeout);

#if !defined(_WIN32)
    /** How many file descriptors the plug-in has registered with the run loop. */
    size_t getRegisteredFdCount() const;

    /** Idles until the view has drawn over both corners of the host window; false on timeout. */
    bool idleUntilPainted (std::chrono::milliseconds timeout);

    /** Idles until two captures of the rectangle a few rounds apart agree, and returns the last. */
    XHostWindow::Pixels
        idleUntilSettled (int x, int y, int width, int height, std::chrono::milliseconds timeout);
#endif

    Vst3TestHost (const Vst3TestHost&) = delete;
    Vst3TestHost& operator= (const Vst3TestHost&) = delete;

private:
    class Module;
    class HostContext;

    bool fail (const std::string& message);
    bool createInstance (const std::string& bundlePath);
    void readClassInfo (int index);
#if !defined(_WIN32)
    bool showsViewAt (int x, int y) const;
#endif

    std::string error, className, classVendor;
    ClassId classId{};
    std::pair<int, int> viewSize{ 0, 0 };
    Module* module = nullptr;
    std::unique_ptr<Vst3ViewFrame> frame;
    Steinberg::Vst::IComponent* component = nullptr;
    Steinberg::Vst::IEditController* controller = nullptr;
    Steinberg::Vst::IAudioProcessor* processor = nullptr;
    bool connected = false;
    Steinberg::IPlugView* view = nullptr;
    std::unique_ptr<HostWindow> hostWindow;
#if !defined(_WIN32)
    XHostWindow::Focus hostWindowFocus = XHostWindow::Focus::passesItOn;
#endif
};
