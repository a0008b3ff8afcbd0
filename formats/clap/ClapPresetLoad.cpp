/*
 * Loads a factory preset when the host asks for one and reports how it went. fromLocation leaves
 * the work to apply, then calls the host's loaded or on_error and returns the same result. apply
 * checks the location, finds the preset by its key, and turns its XML into a state blob for the
 * processor.
 */
#include "ClapPresetLoad.h"

#include "FactoryPresetTable.h"
#include "core/BrindleAudioProcessor.h"
#include "state/SafeXmlParser.h"
#include "state/StateBlob.h"

#include <clap/ext/preset-load.h>
#include <clap/factory/preset-discovery.h>

#include <cstring>

ClapPresetLoad::ClapPresetLoad (BrindleAudioProcessor& p, const clap_host& h) noexcept
    : processor (p)
    , host (h)
{
}

bool ClapPresetLoad::fromLocation (uint32_t locationKind, const char* location, const char* loadKey)
{
    // Null until apply fails: each of its false returns sets a string literal first, which is
    // still valid when on_error gets it below.
    const char* error = nullptr;
    const auto loaded = apply (locationKind, location, loadKey, error);
    const clap_host_preset_load* hostLoad = nullptr;

    if (host.get_extension != nullptr)
    {
        hostLoad =
            static_cast<const clap_host_preset_load*> (host.get_extension (&host, CLAP_EXT_PRESET_LOAD));

        // Some hosts know the extension only by its compatibility id, so that one is asked for
        // second.
        if (hostLoad == nullptr)
            hostLoad = static_cast<const clap_host_preset_load*> (
                host.get_extension (&host, CLAP_EXT_PRESET_LOAD_COMPAT));
    }

    if (hostLoad != nullptr)
    {
        // The second branch tests loaded again, so that a successful load is not reported as an
        // error to a host whose loaded callback is null. The 0 is the system error code, as these
        // failures come from no system call.
        if (loaded && hostLoad->loaded != nullptr)
            hostLoad->loaded (&host, locationKind, location, loadKey);
        else if (!loaded && hostLoad->on_error != nullptr)
            hostLoad->on_error (&host, locationKind, location, loadKey, 0, error);
    }

    return loaded;
}

bool ClapPresetLoad::apply (uint32_t locationKind,
                            const char* location,
                            const char* loadKey,
                            const char*& error)
{
    if (locationKind != CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN || location != nullptr)
    {
        error = "Brindle's presets are inside the plug-in";
        return false;
    }

    const auto* const preset = FactoryPresetTable::find (loadKey);

    if (preset == nullptr)
    {
        error = "no factory preset has this load key";
        return false;
    }

    // Through the state blob, as a host's state arrives, which announces the change to the editor.
    const auto parsed = SafeXmlParser::parse (preset->xml,
                                              std::strlen (preset->xml),
                                              SafeXmlParser::Encoding::declaredInText);
    // Stays empty if the XML did not parse. The test of root below comes before applyStateBlob, so
    // an empty blob from a failed parse never reaches the processor.
    juce::MemoryBlock blob;

    if (parsed.root != nullptr)
        StateBlob::write (*parsed.root, blob);

    if (parsed.root == nullptr || !processor.applyStateBlob (blob.getData(), (int) blob.getSize()))
    {
        error = "the factory preset holds no readable state";
        return false;
    }

    return true;
}
