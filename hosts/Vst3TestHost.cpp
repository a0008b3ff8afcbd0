/*
 * Drives a VST3 plug-in through the calls a host makes. The bundle's library is loaded once per
 * process, and each host object then makes a component and an edit controller from its factory,
 * connects the two and gives the controller the component's state. Audio runs between
 * startProcessing() and stopProcessing(), or in one go through process(), while the editor lives
 * between openEditor() and closeEditor() and needs the idle functions called to handle its events.
 * Failures leave their reason in error, and non-null processor and view pointers mark what is
 * running or open.
 */
#include "Vst3TestHost.h"

#include "EditorIdleLoop.h"
#include "Vst3HostObject.h"
#include "Vst3MemoryStream.h"
#include "Vst3ViewFrame.h"
#include "hosts/NativeLibrary.h"

#include <pluginterfaces/base/ibstream.h>
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/gui/iplugviewcontentscalesupport.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivsthostapplication.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <map>
#include <thread>

#if !defined(_WIN32)
#include <poll.h>
#endif

using namespace Steinberg;

// The SDK defines the identifiers of the base and Vst interfaces in its own sources; those of the
// view interfaces belong to whoever uses them.
namespace Steinberg
{
    DEF_CLASS_IID (IPlugView)
    DEF_CLASS_IID (IPlugFrame)
    DEF_CLASS_IID (IPlugViewContentScaleSupport)

#if !defined(_WIN32)
    namespace Linux
    {
        DEF_CLASS_IID (IRunLoop)
        DEF_CLASS_IID (IEventHandler)
        DEF_CLASS_IID (ITimerHandler)
    } // namespace Linux
#endif
} // namespace Steinberg

namespace
{
    // The time between the two captures that idleUntilSettled() compares; a picture that changes
    // more slowly than this counts as settled.
    constexpr auto settlePause = std::chrono::milliseconds (50);
    constexpr double sampleRate = 44100.0;

    // Where in the bundle the library is, and the window its view embeds in.
#if defined(_WIN32)
    constexpr const char* libraryFolder = "/Contents/x86_64-win/";
    constexpr const char* librarySuffix = ".vst3";
    const char* const platformType = kPlatformTypeHWND;
    constexpr const char* platformWindow = "a Win32 window";

    // One overload for each window type, so that openEditor() reports a failed window with the
    // same line on both platforms.
    std::string openErrorOf (const Win32HostWindow&) { return "no Win32 window could be made"; }
#else
    constexpr const char* libraryFolder = "/Contents/x86_64-linux/";
    constexpr const char* librarySuffix = ".so";
    const char* const platformType = kPlatformTypeX11EmbedWindowID;
    constexpr const char* platformWindow = "an X window";

    std::string openErrorOf (const XHostWindow& window) { return window.getOpenError(); }
#endif

} // namespace

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

//==============================================================================
/** The host application and component handler every instance is given. The factory keeps the
    context it is given, so there is one for the whole process. */
class Vst3TestHost::HostContext : public Vst3HostObject<Vst::IHostApplication, Vst::IComponentHandler>
{
public:
    tresult PLUGIN_API getName (Vst::String128 name) override
    {
        const std::string hostName = "Brindle VST3 test host";
        // Clearing all 128 characters first also terminates the name: its 22 characters are
        // followed by 106 zeros. The copy widens char by char, which is right only while the name
        // is plain ASCII.
        std::fill (name, name + 128, 0);
        std::copy (hostName.begin(), hostName.end(), name);
        return kResultOk;
    }

    // JUCE's controller reaches its component through the connection, without messages.
    tresult PLUGIN_API createInstance (TUID, TUID, void** object) override
    {
        *object = nullptr;
        // The pointer is cleared as well as the call refused, so a caller that tests only the
        // object sees that there is none.
        return kResultFalse;
    }

    // Edits from the plug-in's interface are accepted and dropped: nothing here passes a value on
    // to the component, and processBlock() hands over no parameter changes.
    tresult PLUGIN_API beginEdit (Vst::ParamID) override { return kResultOk; }
    tresult PLUGIN_API performEdit (Vst::ParamID, Vst::ParamValue) override { return kResultOk; }
    tresult PLUGIN_API endEdit (Vst::ParamID) override { return kResultOk; }
    // Accepted without acting on it: bus layouts and other component data are not read again
    // because of this call.
    tresult PLUGIN_API restartComponent (int32) override { return kResultOk; }
};

//==============================================================================
/** The bundle's library, opened once per process and kept, as a host keeps a plug-in's library
    for its session: JUCE's threads and singletons in it never outlive their code. */
class Vst3TestHost::Module
{
public:
    // Gives the module for the path, opening it on first use, or null with the reason in error.
    // Hosts of the same bundle share the module and its factory. The map has no lock, so calls
    // must not overlap.
    static Module* load (const std::string& bundlePath, std::string& error)
    {
        static std::map<std::string, Module*> loaded;
        // A new path gets a null entry, and a failed open leaves it null, so the next call for
        // that path tries again.
        auto& module = loaded[bundlePath];

        if (module == nullptr)
        {
            auto* const opened = new Module();

            if (opened->open (bundlePath, error))
                module = opened;
            else
                delete opened;
        }

        return module;
    }

    // Set by open(); a module that load() returned has one.
    IPluginFactory* factory = nullptr;
    // Lives in the module and not in the host object, because the factory still holds it after a
    // host object is gone.
    HostContext context;

private:
    // Loads the library, runs its entry and then fetches the factory. The order of the conditions
    // matters: the entry must have succeeded before GetPluginFactory is called. On false, failure
    // holds the reason and load() deletes the module, which unloads the library.
    bool open (const std::string& bundlePath, std::string& failure)
    {
        // The library carries the bundle's name: on Linux /plugins/Foo.vst3 has the stem Foo and
        // gives /plugins/Foo.vst3/Contents/x86_64-linux/Foo.so.
        const auto stem = std::filesystem::path (bundlePath).stem().string();
        const auto path = bundlePath + libraryFolder + stem + librarySuffix;
        library = NativeLibrary::open (path, failure);

        if (library == nullptr)
            return false;

        using GetFactory = IPluginFactory*(PLUGIN_API*) ();
        const auto getFactory = reinterpret_cast<GetFactory> (library->findSymbol ("GetPluginFactory"));

        if (getFactory == nullptr)
            failure = path + " lacks GetPluginFactory";
        else if (const auto entryFailure = enter(); !entryFailure.empty())
            failure = path + entryFailure;
        else if ((factory = getFactory()) == nullptr)
            failure = "GetPluginFactory gave no factory";
        else
        {
            // Only factories with the third version of the interface take a host context; for
            // others the step is skipped and loading still succeeds.
            IPluginFactory3* factory3 = nullptr;

            if (factory->queryInterface (IPluginFactory3::iid, reinterpret_cast<void**> (&factory3))
                == kResultOk)
            {
                // The context inherits FUnknown through two interfaces, so the cast picks one of
                // them; without it the conversion would be ambiguous.
                factory3->setHostContext (static_cast<Vst::IHostApplication*> (&context));
                factory3->release();
            }

            return true;
        }

        return false;
    }

    /** Calls the module's entry, as a host does before anything else: InitDll on Windows, which
        the SDK makes optional but JUCE's wrapper has, and ModuleEntry on Linux. What went wrong,
        or empty. */
    std::string enter() const
    {
#if defined(_WIN32)
        // The returned texts start with a space or a colon because open() appends them straight to
        // the library's path.
        const auto entry = reinterpret_cast<bool (*)()> (library->findSymbol ("InitDll"));

        if (entry == nullptr)
            return " lacks InitDll";

        return entry() ? "" : ": InitDll failed";
#else
        const auto entry = reinterpret_cast<bool (*) (void*)> (library->findSymbol ("ModuleEntry"));

        if (entry == nullptr)
            return " lacks ModuleEntry";

        return entry (library->getHandle()) ? "" : ": ModuleEntry failed";
#endif
    }

    std::unique_ptr<NativeLibrary> library;
};
#pragma GCC diagnostic pop

//==============================================================================
Vst3TestHost::Vst3TestHost (const std::string& bundlePath)
    : frame (std::make_unique<Vst3ViewFrame> (viewSize))
{
    // The constructor can't return the result, so a failure shows in error and in the pointers
    // that stayed null.
    createInstance (bundlePath);
}

// Takes things down in the reverse of the order they were set up: editor, processing, connection,
// controller, component. The module stays loaded for later hosts.
Vst3TestHost::~Vst3TestHost()
{
    closeEditor();
    stopProcessing();

    // The flag is set only when both objects gave a connection point, so the queries are repeated
    // here without null checks.
    if (connected)
    {
        Vst::IConnectionPoint *componentPoint = nullptr, *controllerPoint = nullptr;
        component->queryInterface (Vst::IConnectionPoint::iid, reinterpret_cast<void**> (&componentPoint));
        controller->queryInterface (Vst::IConnectionPoint::iid, reinterpret_cast<void**> (&controllerPoint));
        componentPoint->disconnect (controllerPoint);
        controllerPoint->disconnect (componentPoint);
        componentPoint->release();
        controllerPoint->release();
    }

    if (controller != nullptr)
    {
        // The controller lets go of the handler before it is terminated, so it has no host object
        // to call while it shuts down.
        controller->setComponentHandler (nullptr);
        controller->terminate();
        controller->release();
    }

    if (component != nullptr)
    {
        component->terminate();
        component->release();
    }
}

// Records the message and returns false, so that a caller can fail in one return statement.
bool Vst3TestHost::fail (const std::string& message)
{
    error = message;
    return false;
}

// Builds the component and controller pair. Each step needs the one before it, and the first
// failure ends the method with its reason in error; what was stored in members by then is left to
// the destructor.
bool Vst3TestHost::createInstance (const std::string& bundlePath)
{
    module = Module::load (bundlePath, error);

    if (module == nullptr)
        return false;

    auto& factory = *module->factory;
    const char* componentClass = nullptr;
    PClassInfo info{};

    // Takes the first class in the audio effect category. The loop stops at the match, so info is
    // not overwritten and componentClass, which points into it, stays valid for createInstance
    // below.
    for (int32 i = 0; i < factory.countClasses() && componentClass == nullptr; ++i)
        if (factory.getClassInfo (i, &info) == kResultOk
            && std::strcmp (info.category, kVstAudioEffectClass) == 0)
        {
            componentClass = reinterpret_cast<const char*> (info.cid);
            std::copy (std::begin (info.cid), std::end (info.cid), classId.begin());
            readClassInfo (i);
        }

    if (componentClass == nullptr)
        return fail ("the factory has no audio effect class");

    Vst::IComponent* created = nullptr;

    if (factory.createInstance (componentClass, Vst::IComponent::iid, reinterpret_cast<void**> (&created))
            != kResultOk
        || created == nullptr)
        return fail ("the factory made no component");

    // Stored before it is initialised, so the destructor releases it whichever later step fails.
    component = created;
    auto* const context = static_cast<Vst::IHostApplication*> (&module->context);

    if (component->initialize (context) != kResultOk)
        return fail ("the component did not initialise");

    // The component names its controller's class, and the same factory makes the controller.
    TUID controllerClass{};

    if (component->getControllerClassId (controllerClass) != kResultOk)
        return fail ("the component names no controller class");

    Vst::IEditController* madeController = nullptr;

    if (factory.createInstance (reinterpret_cast<const char*> (controllerClass),
                                Vst::IEditController::iid,
                                reinterpret_cast<void**> (&madeController))
            != kResultOk
        || madeController == nullptr)
        return fail ("the factory made no edit controller");

    if (madeController->initialize (context) != kResultOk)
    {
        // The controller is not in the member yet, so the destructor would not release it.
        madeController->release();
        return fail ("the edit controller did not initialise");
    }

    // Each query that succeeds adds a reference, which is released below whether or not the other
    // object has a connection point. The link is made in both directions, since connect() tells
    // only the object it is called on.
    Vst::IConnectionPoint *componentPoint = nullptr, *controllerPoint = nullptr;
    component->queryInterface (Vst::IConnectionPoint::iid, reinterpret_cast<void**> (&componentPoint));
    madeController->queryInterface (Vst::IConnectionPoint::iid, reinterpret_cast<void**> (&controllerPoint));

    if (componentPoint != nullptr && controllerPoint != nullptr)
    {
        componentPoint->connect (controllerPoint);
        controllerPoint->connect (componentPoint);
        connected = true;
    }

    if (componentPoint != nullptr)
        componentPoint->release();

    if (controllerPoint != nullptr)
        controllerPoint->release();

    controller = madeController;
    controller->setComponentHandler (&module->context);

    // A host starts the controller from the component's state, as after loading a project.
    Vst3MemoryStream initial;

    if (component->getState (&initial) == kResultOk)
    {
        // A new stream starts at position 0. The first one stands at the end of what the component
        // wrote, so reading on from there would give the controller nothing.
        Vst3MemoryStream forController (initial.getBytes());
        controller->setComponentState (&forController);
    }

    return true;
}

// Reads the name and vendor, which the first version of the class info does not both hold. The
// index is that of the class in the factory. Without IPluginFactory2 the two strings stay as they
// were, and that is not an error.
void Vst3TestHost::readClassInfo (int index)
{
    IPluginFactory2* factory2 = nullptr;

    if (module->factory->queryInterface (IPluginFactory2::iid, reinterpret_cast<void**> (&factory2))
        != kResultOk)
        return;

    PClassInfo2 info;

    if (factory2->getClassInfo2 (index, &info) == kResultOk)
    {
        className = info.name;
        classVendor = info.vendor;
    }

    factory2->release();
}

// The channel count of each audio bus in one direction, in bus order: one stereo bus gives { 2 }.
// Empty without a component. A bus whose info can't be read is left out, which moves the later
// ones down an index.
std::vector<int> Vst3TestHost::getAudioBusChannels (bool inputs) const
{
    const auto direction = inputs ? Vst::kInput : Vst::kOutput;
    std::vector<int> channels;
    Vst::BusInfo info;

    for (int32 i = 0; component != nullptr && i < component->getBusCount (Vst::kAudio, direction); ++i)
        if (component->getBusInfo (Vst::kAudio, direction, i, info) == kResultOk)
            channels.push_back (info.channelCount);

    return channels;
}

Vst3TestHost::Bytes Vst3TestHost::getState()
{
    Vst3MemoryStream stream;

    if (component == nullptr || component->getState (&stream) != kResultOk)
    {
        fail ("getState failed");
        return {};
    }

    return stream.getBytes();
}

bool Vst3TestHost::setState (const Bytes& state, size_t readLimit)
{
    if (component == nullptr)
        return fail ("no component");

    // The component and the controller each get their own stream, as the first reader moves the
    // position. The read limit applies to both, so each has to cope with short reads.
    Vst3MemoryStream forComponent (state, readLimit);

    if (component->setState (&forComponent) != kResultOk)
        return fail ("the component refused the state");

    Vst3MemoryStream forController (state, readLimit);
    // The controller's answer is ignored: the call succeeds once the component has taken the
    // state.
    controller->setComponentState (&forController);
    return true;
}

// Runs the whole input as one block, starting and stopping the plug-in around it. Both channels
// must be the same length, because the frame count comes from the first and is used for both.
// Returns empty channels on failure.
Vst3TestHost::Channels Vst3TestHost::process (const Channels& input)
{
    const auto frames = (int) input[0].size();
    Channels out{ std::vector<float> (input[0].size()), std::vector<float> (input[0].size()) };
    const float* inputChannels[] = { input[0].data(), input[1].data() };
    float* outputChannels[] = { out[0].data(), out[1].data() };

    // If processing was started by the caller, this fails and returns before stopProcessing(), so
    // the running session is left alone.
    if (!startProcessing (frames))
        return {};

    const auto processed = processBlock (inputChannels, outputChannels, frames);
    stopProcessing();

    if (!processed)
    {
        fail ("processing failed");
        return {};
    }

    return out;
}

// Prepares the plug-in for blocks of up to maxFrames at 44100 Hz. The query's reference is kept in
// processor until stopProcessing(), and that pointer being set is what marks processing as
// started.
bool Vst3TestHost::startProcessing (int maxFrames)
{
    if (processor != nullptr)
        return fail ("processing has started already");

    if (component == nullptr
        || component->queryInterface (Vst::IAudioProcessor::iid, reinterpret_cast<void**> (&processor))
               != kResultOk)
    {
        processor = nullptr;
        return fail ("the component is no audio processor");
    }

    Vst::ProcessSetup setup{ Vst::kRealtime, Vst::kSample32, maxFrames, sampleRate };

    // The && chain fixes the order: setup and bus activation come while the component is inactive,
    // then it is activated, and processing is switched on last. The first refusal skips the rest.
    if (processor->setupProcessing (setup) == kResultOk
        && component->activateBus (Vst::kAudio, Vst::kInput, 0, true) == kResultOk
        && component->activateBus (Vst::kAudio, Vst::kOutput, 0, true) == kResultOk
        && component->setActive (true) == kResultOk && processor->setProcessing (true) == kResultOk)
        return true;

    // Clears up after a partial start: it switches everything off however far the chain got, and
    // releases the processor so that a later start is possible.
    stopProcessing();
    return fail ("processing did not start");
}

// Runs one block between startProcessing() and stopProcessing(). Both arrays need two channel
// pointers with at least the given frames behind each, and frames must not exceed the maximum
// given at the start. A failure is only returned, without touching error.
bool Vst3TestHost::processBlock (const float* const* inputs, float* const* outputs, int frames) noexcept
{
    if (processor == nullptr)
        return false;

    // The SDK's buses hold writable pointers; a plug-in only reads those of its inputs.
    Vst::AudioBusBuffers inputBus{}, outputBus{};
    inputBus.numChannels = outputBus.numChannels = 2;
    inputBus.channelBuffers32 = const_cast<Vst::Sample32**> (inputs);
    outputBus.channelBuffers32 = const_cast<Vst::Sample32**> (outputs);

    // Zeroing leaves the parameter changes, events and process context null, so the plug-in gets
    // audio alone.
    Vst::ProcessData data{};
    data.processMode = Vst::kRealtime;
    data.symbolicSampleSize = Vst::kSample32;
    data.numSamples = frames;
    data.numInputs = data.numOutputs = 1;
    data.inputs = &inputBus;
    data.outputs = &outputBus;
    return processor->process (data) == kResultOk;
}

// Undoes startProcessing() in reverse order. It does nothing when processing is not running, so
// the destructor and the failed start can both call it.
void Vst3TestHost::stopProcessing()
{
    if (processor == nullptr)
        return;

    processor->setProcessing (false);
    component->setActive (false);
    processor->release();
    processor = nullptr;
}

// Creates the view, checks that it can embed here, gives it the frame, makes a window of the size
// it reports and attaches it. A failure at any step falls through to the shared cleanup, with the
// reason already in error.
bool Vst3TestHost::openEditor()
{
    if (controller == nullptr)
        return fail ("no edit controller");

    if (view != nullptr)
        return fail ("the editor is open already");

    view = controller->createView (Vst::ViewType::kEditor);

    if (view == nullptr)
        return fail ("createView gave no view");

    ViewRect rect;

    if (view->isPlatformTypeSupported (platformType) != kResultTrue)
        error = std::string ("the view cannot embed in ") + platformWindow;
    else if (view->setFrame (frame.get()) != kResultOk)
        error = "setFrame failed";
    else if (view->getSize (&rect) != kResultOk || rect.getWidth() <= 0 || rect.getHeight() <= 0)
        error = "getSize gave no size";
    else
    {
        // The size must be known before the window is made: a rectangle from (0, 0) to (800, 600)
        // gives an 800 by 600 window.
        viewSize = { rect.getWidth(), rect.getHeight() };
#if defined(_WIN32)
        hostWindow = std::make_unique<HostWindow> (viewSize.first, viewSize.second);
#else
        hostWindow = std::make_unique<HostWindow> (viewSize.first, viewSize.second, hostWindowFocus);
#endif

        if (!hostWindow->isOpen())
            error = openErrorOf (*hostWindow);
        else if (view->attached (hostWindow->getHandle(), platformType) != kResultOk)
            error = "attached failed";
        else
            return true;
    }

    // removed() is not called here because the view was never attached. The frame is taken back
    // before the release, and the window goes last.
    view->setFrame (nullptr);
    view->release();
    view = nullptr;
    hostWindow.reset();
    return false;
}

void Vst3TestHost::closeEditor()
{
    if (view == nullptr)
        return;

    // The view must leave its parent window while that window still exists, so the window is
    // destroyed last. Without an open view the method does nothing, which lets the destructor call
    // it.
    view->removed();
    view->setFrame (nullptr);
    view->release();
    view = nullptr;
    hostWindow.reset();
}

// Asks the view for its present size and does not use the stored viewSize, so the two can be
// compared. Gives zeros when no view is open or it does not answer.
std::pair<int, int> Vst3TestHost::askViewSize() const
{
    ViewRect rect;

    if (view == nullptr || view->getSize (&rect) != kResultOk)
        return { 0, 0 };

    return { rect.getWidth(), rect.getHeight() };
}

bool Vst3TestHost::setContentScaleFactor (float factor)
{
    IPlugViewContentScaleSupport* scaling = nullptr;

    if (view == nullptr
        || view->queryInterface (IPlugViewContentScaleSupport::iid, reinterpret_cast<void**> (&scaling))
               != kResultOk)
        return fail ("the view has no IPlugViewContentScaleSupport");

    const auto result = scaling->setContentScaleFactor (factor);
    scaling->release();
    // fail() returns false, so a refusal stores the message and makes the whole expression false.
    return result == kResultTrue || fail ("setContentScaleFactor failed");
}

// One round of the host's event loop. On Windows pending messages are dispatched and the thread
// then sleeps for the whole wait; elsewhere the frame's run loop does the waiting, and the
// window's own events follow if there is a window.
void Vst3TestHost::idle (std::chrono::milliseconds wait)
{
#if defined(_WIN32)
    Win32HostWindow::dispatchPendingMessages();
    std::this_thread::sleep_for (wait);
#else
    frame->run (wait);

    if (hostWindow != nullptr)
        hostWindow->handlePendingEvents();
#endif
}

// The loop's pause is the run loop's wait, which an X event or a due timer cuts short.
void Vst3TestHost::idleFor (std::chrono::milliseconds duration)
{
    EditorIdleLoop::runFor (
        duration,
        [this] { idle(); },
        std::chrono::milliseconds (0));
}

// Like idleFor(), adds no pause of its own between rounds, as idle() already waits.
bool Vst3TestHost::idleUntil (const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    return EditorIdleLoop::runUntil (
        timeout,
        [this] { idle(); },
        condition,
        std::chrono::milliseconds (0));
}

#if !defined(_WIN32)
size_t Vst3TestHost::getRegisteredFdCount() const { return frame->getFdCount(); }

// True when the pixel differs from the window's background colour, taken as a sign that the view
// has drawn there. A failed capture counts as not drawn. The host window must exist.
bool Vst3TestHost::showsViewAt (int x, int y) const
{
    const auto pixel = hostWindow->capture (x, y, 1, 1);
    return !pixel.rgb.empty() && pixel.getRgb (0, 0) != XHostWindow::backgroundRgb;
}

bool Vst3TestHost::idleUntilPainted (std::chrono::milliseconds timeout)
{
    if (hostWindow == nullptr)
        return false;

    // Two opposite corners stand for the whole view: in an 800 by 600 window they are (0, 0) and
    // (799, 599). The size is read once, before the wait.
    const auto right = hostWindow->getWidth() - 1, bottom = hostWindow->getHeight() - 1;
    return idleUntil ([&] { return showsViewAt (0, 0) && showsViewAt (right, bottom); }, timeout);
}

// Idles until two captures of the area, one settlePause apart, are equal, and returns the last
// one. On timeout it returns the latest capture just the same, so the caller can't tell from the
// result whether the picture settled. Empty without a window.
XHostWindow::Pixels
    Vst3TestHost::idleUntilSettled (int x, int y, int width, int height, std::chrono::milliseconds timeout)
{
    if (hostWindow == nullptr)
        return {};

    const auto end = std::chrono::steady_clock::now() + timeout;
    auto last = hostWindow->capture (x, y, width, height);

    while (std::chrono::steady_clock::now() < end)
    {
        // The loop has to run between the captures: without it the view could not repaint, and two
        // equal pictures would prove nothing.
        idleFor (settlePause);
        auto next = hostWindow->capture (x, y, width, height);

        if (next == last)
            break;

        last = std::move (next);
    }

    return last;
}
#endif
