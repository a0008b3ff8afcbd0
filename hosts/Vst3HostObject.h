#pragma once

#include <pluginterfaces/base/funknown.h>

#include <atomic>

// The SDK's interfaces, like COM's, have no virtual destructors: their objects are released, never
// deleted through them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

namespace Vst3HostObjects
{
    inline bool sameIid (const Steinberg::TUID a, const Steinberg::FUID& b)
    {
        return Steinberg::FUnknownPrivate::iidEqual (a, b);
    }
} // namespace Vst3HostObjects

/** An object of the host's that offers one or more of the SDK's interfaces (the first also as
    FUnknown). The host owns it, so counting is all its references do. */
template <typename First, typename... Others>
class Vst3HostObject : public First, public Others...
{
public:
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID wanted, void** object) override
    {
        if (Vst3HostObjects::sameIid (wanted, Steinberg::FUnknown::iid)
            || Vst3HostObjects::sameIid (wanted, First::iid))
            *object = static_cast<First*> (this);
        else if (!(offers<Others> (wanted, object) || ...))
        {
            *object = nullptr;
            return Steinberg::kNoInterface;
        }

        this->addRef();
        return Steinberg::kResultOk;
    }

    Steinberg::uint32 PLUGIN_API addRef() override { return ++references; }
    Steinberg::uint32 PLUGIN_API release() override { return --references; }

private:
    template <typename Interface>
    bool offers (const Steinberg::TUID wanted, void** object)
    {
        if (!Vst3HostObjects::sameIid (wanted, Interface::iid))
            return false;

        *object = static_cast<Interface*> (this);
        return true;
    }

    std::atomic<Steinberg::uint32> references{ 1 };
};

#pragma GCC diagnostic pop
