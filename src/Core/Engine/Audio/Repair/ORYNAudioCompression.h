#pragma once

namespace oryn {

/// The dynamics stage of an offline render: a threshold in dB and a ratio.
struct ORYNAudioCompression {
    float threshold = -18.0f;
    float ratio = 4.0f;

    bool operator==(const ORYNAudioCompression&) const = default;
};

} // namespace oryn
