#pragma once

#include <QString>

namespace oryn {

/// A passage of one media file that the voice profile takes as the speaker's voice.
struct VoiceSample {
    QString id;
    QString sourceClipName;
    double startSeconds = 0;
    double durationSeconds = 0;
    QString transcribedText; ///< "Speech at 0.3s": a label, no recognition takes place
    double quality = 0; ///< 0 … 1

    bool operator==(const VoiceSample&) const = default;
};

} // namespace oryn
