#pragma once

namespace oryn {

/// Where a voice-over take's sound comes from: a sound input of the machine, or in
/// tests a source that hands over made-up sound. It delivers mono 32-bit float at
/// 48 kHz to the sink it was made with, on the GUI thread.
class VoiceoverInputSource {
public:
    virtual ~VoiceoverInputSource() = default;
    /// False when the input did not start.
    virtual bool start() = 0;
    virtual void stop() = 0;
};

} // namespace oryn
