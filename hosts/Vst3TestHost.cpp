#include "Vst3TestHost.h"

#include "EditorIdleLoop.h"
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
    constexpr auto settlePause = std::chrono::milliseconds (50);
    constexpr double sampleRate = 44100.0;

    // Where in the bundle the library is, and the window its view embeds in.
#if defined(_WIN32)
    constexpr const char* libraryFolder = "/Contents/x86_64-win/";
    constexpr const char* librarySuffix = ".vst3";
    const char* const platformType = kPlatformTypeHWND;
    constexpr const char* platformWindow = "a Win32 window";

    std::string openErrorOf (const Win32HostWindow&) { return "no Win32 window could be made"; }
#else
    constexpr const char* libraryFolder = "/Contents/x86_64-linux/";
    constexpr const char* librarySuffix = ".so";
    const char* const platformType = kPlatformTypeX11EmbedWindowID;
    constexpr const char* platformWindow = "an X window";

    std::string openErrorOf (const XHostWindow& window) { return window.getOpenError(); }
#endif

    bool sameIid (const TUID a, const FUID& b) { return FUnknownPrivate::iidEqual (a, b); }
} // namespace

// The SDK's interfaces, like COM's, have no virtual destructors: their objects are released, never
// deleted through them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

namespace
{
    /** An object of the host's that offers one or more of the SDK's interfaces (the first also as
        FUnknown). The host owns it, so counting is all its references do. */
    template <typename First, typename... Others>
    class HostObject : public First, public Others...
    {
    public:
        tresult PLUGIN_API queryInterface (const TUID wanted, void** object) override
        {
            if (sameIid (wanted, FUnknown::iid) || sameIid (wanted, First::iid))
                *object = static_cast<First*> (this);
            else if (!(offers<Others> (wanted, object) || ...))
            {
                *object = nullptr;
                return kNoInterface;
            }

            this->addRef();
            return kResultOk;
        }

        uint32 PLUGIN_API addRef() override { return ++references; }
        uint32 PLUGIN_API release() override { return --references; }

    private:
        template <typename Interface>
        bool offers (const TUID wanted, void** object)
        {
            if (!sameIid (wanted, Interface::iid))
                return false;

            *object = static_cast<Interface*> (this);
            return true;
        }

        std::atomic<uint32> references{ 1 };
    };
} // namespace

//==============================================================================
/** The host application and component handler every instance is given. The factory keeps the
    context it is given, so there is one for the whole process. */
class Vst3TestHost::HostContext : public HostObject<Vst::IHostApplication, Vst::IComponentHandler>
{
public:
    tresult PLUGIN_API getName (Vst::String128 name) override
    {
        const std::string hostName = "Brindle VST3 test host";
        std::fill (name, name + 128, 0);
        std::copy (hostName.begin(), hostName.end(), name);
        return kResultOk;
    }

    // JUCE's controller reaches its component through the connection, without messages.
    tresult PLUGIN_API createInstance (TUID, TUID, void** object) override
    {
        *object = nullptr;
        return kResultFalse;
    }

    tresult PLUGIN_API beginEdit (Vst::ParamID) override { return kResultOk; }
    tresult PLUGIN_API performEdit (Vst::ParamID, Vst::ParamValue) override { return kResultOk; }
    tresult PLUGIN_API endEdit (Vst::ParamID) override { return kResultOk; }
    tresult PLUGIN_API restartComponent (int32) override { return kResultOk; }
};

//==============================================================================
/** The bundle's library, opened once per process and kept, as a host keeps a plug-in's library
    for its session: JUCE's threads and singletons in it never outlive their code. */
class Vst3TestHost::Module
{
public:
    static Module* load (const std::string& bundlePath, std::string& error)
    {
        static std::map<std::string, Module*> loaded;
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

    IPluginFactory* factory = nullptr;
    HostContext context;

private:
    bool open (const std::string& bundlePath, std::string& failure)
    {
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
            IPluginFactory3* factory3 = nullptr;

            if (factory->queryInterface (IPluginFactory3::iid, reinterpret_cast<void**> (&factory3))
                == kResultOk)
            {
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

//==============================================================================
/** A state in memory, as hosts pass it to the plug-in and take it from it. */
class Vst3TestHost::MemoryStream : public HostObject<IBStream, ISizeableStream>
{
public:
    MemoryStream() = default;
    explicit MemoryStream (Bytes initial, size_t maxBytesPerRead = wholeReads)
        : bytes (std::move (initial))
        , readLimit (maxBytesPerRead)
    {
    }

    const Bytes& getBytes() const noexcept { return bytes; }

    tresult PLUGIN_API read (void* buffer, int32 numBytes, int32* numBytesRead) override
    {
        if (numBytes < 0)
            return kInvalidArgument;

        const auto available = position < bytes.size() ? bytes.size() - position : 0;
        const auto count = std::min ({ (size_t) numBytes, available, readLimit });

        if (count > 0)
            std::memcpy (buffer, bytes.data() + position, count);

        position += count;

        if (numBytesRead != nullptr)
            *numBytesRead = (int32) count;

        return kResultOk;
    }

    tresult PLUGIN_API write (void* buffer, int32 numBytes, int32* numBytesWritten) override
    {
        if (numBytes < 0)
            return kInvalidArgument;

        const auto* const source = static_cast<const unsigned char*> (buffer);
        bytes.resize (std::max (bytes.size(), position + (size_t) numBytes));
        std::copy (source, source + numBytes, bytes.begin() + (std::ptrdiff_t) position);
        position += (size_t) numBytes;

        if (numBytesWritten != nullptr)
            *numBytesWritten = numBytes;

        return kResultOk;
    }

    tresult PLUGIN_API seek (int64 offset, int32 mode, int64* result) override
    {
        const auto base = mode == kIBSeekSet   ? 0
                          : mode == kIBSeekCur ? (int64) position
                                               : (int64) bytes.size();

        if (base + offset < 0)
            return kInvalidArgument;

        position = (size_t) (base + offset);

        if (result != nullptr)
            *result = (int64) position;

        return kResultOk;
    }

    tresult PLUGIN_API tell (int64* result) override
    {
        if (result == nullptr)
            return kInvalidArgument;

        *result = (int64) position;
        return kResultOk;
    }

    tresult PLUGIN_API getStreamSize (int64& size) override
    {
        size = (int64) bytes.size();
        return kResultOk;
    }

    tresult PLUGIN_API setStreamSize (int64 size) override
    {
        if (size < 0)
            return kInvalidArgument;

        bytes.resize ((size_t) size);
        return kResultOk;
    }

private:
    Bytes bytes;
    size_t readLimit = wholeReads;
    size_t position = 0;
};

//==============================================================================
namespace
{
    /** The view's frame, with whatever else the platform's hosts offer through it. */
    template <typename... Others>
    class ViewFrame : public HostObject<IPlugFrame, Others...>
    {
    public:
        explicit ViewFrame (std::pair<int, int>& sizeToKeep)
            : viewSize (sizeToKeep)
        {
        }

        // The host window keeps its size; the view is told the size it asked for, as the SDK's
        // sequence has it.
        tresult PLUGIN_API resizeView (IPlugView* resized, ViewRect* newSize) override
        {
            if (resized == nullptr || newSize == nullptr)
                return kInvalidArgument;

            viewSize = { newSize->getWidth(), newSize->getHeight() };
            resized->onSize (newSize);
            return kResultTrue;
        }

    private:
        std::pair<int, int>& viewSize;
    };
} // namespace

#if defined(_WIN32)
/** The view's frame: on Windows the plug-in's windows get their messages from the host's own
    message loop. */
class Vst3TestHost::Frame final : public ViewFrame<>
{
public:
    using ViewFrame::ViewFrame;
};
#else
/** The view's frame, which also offers the host's run loop: on Linux the plug-in has no event
    loop of its own once it is embedded, and registers its file descriptors and timers here. */
class Vst3TestHost::Frame final : public ViewFrame<Linux::IRunLoop>
{
public:
    using ViewFrame::ViewFrame;

    tresult PLUGIN_API registerEventHandler (Linux::IEventHandler* handler, Linux::FileDescriptor fd) override
    {
        if (handler == nullptr)
            return kInvalidArgument;

        handlers.push_back ({ handler, fd });
        return kResultTrue;
    }

    tresult PLUGIN_API unregisterEventHandler (Linux::IEventHandler* handler) override
    {
        handlers.erase (std::remove_if (handlers.begin(),
                                        handlers.end(),
                                        [handler] (const auto& h) { return h.handler == handler; }),
                        handlers.end());
        return kResultTrue;
    }

    tresult PLUGIN_API registerTimer (Linux::ITimerHandler* handler,
                                      Linux::TimerInterval milliseconds) override
    {
        if (handler == nullptr || milliseconds == 0)
            return kInvalidArgument;

        const auto interval = std::chrono::milliseconds (milliseconds);
        timers.push_back ({ handler, interval, Clock::now() + interval });
        return kResultTrue;
    }

    tresult PLUGIN_API unregisterTimer (Linux::ITimerHandler* handler) override
    {
        timers.erase (std::remove_if (timers.begin(),
                                      timers.end(),
                                      [handler] (const auto& t) { return t.handler == handler; }),
                      timers.end());
        return kResultTrue;
    }

    size_t getFdCount() const noexcept { return handlers.size(); }

    /** Waits up to the given time, or until the next timer is due, for a registered descriptor to
        be readable; then calls the handlers of the readable descriptors and of the due timers. */
    void run (std::chrono::milliseconds wait)
    {
        const auto now = Clock::now();
        auto until = now + wait;

        for (const auto& timer : timers)
            until = std::min (until, timer.due);

        std::vector<pollfd> descriptors;

        for (const auto& h : handlers)
            descriptors.push_back ({ h.fd, POLLIN, 0 });

        const auto timeout = std::chrono::duration_cast<std::chrono::milliseconds> (until - now).count();

        if (descriptors.empty())
            std::this_thread::sleep_for (until - now);
        else if (poll (descriptors.data(), descriptors.size(), (int) std::max<long long> (timeout, 0)) > 0)
            callReadyHandlers (descriptors);

        callDueTimers();
    }

private:
    using Clock = std::chrono::steady_clock;

    struct Handler
    {
        Linux::IEventHandler* handler;
        Linux::FileDescriptor fd;
    };

    struct Timer
    {
        Linux::ITimerHandler* handler;
        std::chrono::milliseconds interval;
        Clock::time_point due;
    };

    // A handler may register and unregister others while it runs (JUCE re-registers all of its
    // descriptors when their set changes), so each is looked up again before it is called.
    void callReadyHandlers (const std::vector<pollfd>& descriptors)
    {
        for (const auto& descriptor : descriptors)
        {
            if ((descriptor.revents & (POLLIN | POLLHUP | POLLERR)) == 0)
                continue;

            const auto found = std::find_if (handlers.begin(),
                                             handlers.end(),
                                             [&descriptor] (const auto& h) { return h.fd == descriptor.fd; });

            if (found != handlers.end())
                found->handler->onFDIsSet (descriptor.fd);
        }
    }

    void callDueTimers()
    {
        const auto due = timers;

        for (const auto& timer : due)
        {
            const auto found = std::find_if (timers.begin(),
                                             timers.end(),
                                             [&timer] (const auto& t) { return t.handler == timer.handler; });

            if (found == timers.end() || found->due > Clock::now())
                continue;

            found->due = Clock::now() + found->interval;
            timer.handler->onTimer();
        }
    }

    std::vector<Handler> handlers;
    std::vector<Timer> timers;
};
#endif

#pragma GCC diagnostic pop

//==============================================================================
Vst3TestHost::Vst3TestHost (const std::string& bundlePath)
    : frame (std::make_unique<Frame> (viewSize))
{
    createInstance (bundlePath);
}

Vst3TestHost::~Vst3TestHost()
{
    closeEditor();
    stopProcessing();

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

bool Vst3TestHost::fail (const std::string& message)
{
    error = message;
    return false;
}

bool Vst3TestHost::createInstance (const std::string& bundlePath)
{
    module = Module::load (bundlePath, error);

    if (module == nullptr)
        return false;

    auto& factory = *module->factory;
    const char* componentClass = nullptr;
    PClassInfo info{};

    for (int32 i = 0; i < factory.countClasses() && componentClass == nullptr; ++i)
        if (factory.getClassInfo (i, &info) == kResultOk
            && std::strcmp (info.category, kVstAudioEffectClass) == 0)
        {
            componentClass = reinterpret_cast<const char*> (info.cid);
            readClassInfo (i);
        }

    if (componentClass == nullptr)
        return fail ("the factory has no audio effect class");

    Vst::IComponent* created = nullptr;

    if (factory.createInstance (componentClass, Vst::IComponent::iid, reinterpret_cast<void**> (&created))
            != kResultOk
        || created == nullptr)
        return fail ("the factory made no component");

    component = created;
    auto* const context = static_cast<Vst::IHostApplication*> (&module->context);

    if (component->initialize (context) != kResultOk)
        return fail ("the component did not initialise");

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
        madeController->release();
        return fail ("the edit controller did not initialise");
    }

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
    MemoryStream initial;

    if (component->getState (&initial) == kResultOk)
    {
        MemoryStream forController (initial.getBytes());
        controller->setComponentState (&forController);
    }

    return true;
}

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
    MemoryStream stream;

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

    MemoryStream forComponent (state, readLimit);

    if (component->setState (&forComponent) != kResultOk)
        return fail ("the component refused the state");

    MemoryStream forController (state, readLimit);
    controller->setComponentState (&forController);
    return true;
}

Vst3TestHost::Channels Vst3TestHost::process (const Channels& input)
{
    const auto frames = (int) input[0].size();
    Channels out{ std::vector<float> (input[0].size()), std::vector<float> (input[0].size()) };
    const float* inputChannels[] = { input[0].data(), input[1].data() };
    float* outputChannels[] = { out[0].data(), out[1].data() };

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

    if (processor->setupProcessing (setup) == kResultOk
        && component->activateBus (Vst::kAudio, Vst::kInput, 0, true) == kResultOk
        && component->activateBus (Vst::kAudio, Vst::kOutput, 0, true) == kResultOk
        && component->setActive (true) == kResultOk && processor->setProcessing (true) == kResultOk)
        return true;

    stopProcessing();
    return fail ("processing did not start");
}

bool Vst3TestHost::processBlock (const float* const* inputs, float* const* outputs, int frames) noexcept
{
    if (processor == nullptr)
        return false;

    // The SDK's buses hold writable pointers; a plug-in only reads those of its inputs.
    Vst::AudioBusBuffers inputBus{}, outputBus{};
    inputBus.numChannels = outputBus.numChannels = 2;
    inputBus.channelBuffers32 = const_cast<Vst::Sample32**> (inputs);
    outputBus.channelBuffers32 = const_cast<Vst::Sample32**> (outputs);

    Vst::ProcessData data{};
    data.processMode = Vst::kRealtime;
    data.symbolicSampleSize = Vst::kSample32;
    data.numSamples = frames;
    data.numInputs = data.numOutputs = 1;
    data.inputs = &inputBus;
    data.outputs = &outputBus;
    return processor->process (data) == kResultOk;
}

void Vst3TestHost::stopProcessing()
{
    if (processor == nullptr)
        return;

    processor->setProcessing (false);
    component->setActive (false);
    processor->release();
    processor = nullptr;
}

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
        viewSize = { rect.getWidth(), rect.getHeight() };
        hostWindow = std::make_unique<HostWindow> (viewSize.first, viewSize.second);

        if (!hostWindow->isOpen())
            error = openErrorOf (*hostWindow);
        else if (view->attached (hostWindow->getHandle(), platformType) != kResultOk)
            error = "attached failed";
        else
            return true;
    }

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

    view->removed();
    view->setFrame (nullptr);
    view->release();
    view = nullptr;
    hostWindow.reset();
}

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
    return result == kResultTrue || fail ("setContentScaleFactor failed");
}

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

bool Vst3TestHost::showsViewAt (int x, int y) const
{
    const auto pixel = hostWindow->capture (x, y, 1, 1);
    return !pixel.rgb.empty() && pixel.getRgb (0, 0) != XHostWindow::backgroundRgb;
}

bool Vst3TestHost::idleUntilPainted (std::chrono::milliseconds timeout)
{
    if (hostWindow == nullptr)
        return false;

    const auto right = hostWindow->getWidth() - 1, bottom = hostWindow->getHeight() - 1;
    return idleUntil ([&] { return showsViewAt (0, 0) && showsViewAt (right, bottom); }, timeout);
}

XHostWindow::Pixels
    Vst3TestHost::idleUntilSettled (int x, int y, int width, int height, std::chrono::milliseconds timeout)
{
    if (hostWindow == nullptr)
        return {};

    const auto end = std::chrono::steady_clock::now() + timeout;
    auto last = hostWindow->capture (x, y, width, height);

    while (std::chrono::steady_clock::now() < end)
    {
        idleFor (settlePause);
        auto next = hostWindow->capture (x, y, width, height);

        if (next == last)
            break;

        last = std::move (next);
    }

    return last;
}
#endif
