#pragma once

#include <clap/stream.h>

class BrindleAudioProcessor;

/** The state extension's work for one instance: the processor's state blob, the same bytes as
    the VST2 chunk, written to and read from the host's streams.

    What a host loads comes from its project or a preset and is not trusted: a stream that fails,
    runs past StateFormat::maxDocumentSize or holds no readable state leaves the state as it was,
    and the load answers false.
*/
class ClapState
{
public:
    explicit ClapState (BrindleAudioProcessor& processor) noexcept;

    /** False if the stream took less than all of the blob. */
    bool save (const clap_ostream& stream) const;
    bool load (const clap_istream& stream);

private:
    BrindleAudioProcessor& processor;
};
