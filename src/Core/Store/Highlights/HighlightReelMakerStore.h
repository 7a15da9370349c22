#pragma once

#include "Core/Models/Highlights/HighlightClipMoment.h"
#include "Core/Models/Highlights/HighlightStyle.h"

#include <QList>
#include <QObject>

namespace oryn {

/// The reel maker's state: scored moments of the source clips, the reel's style,
/// length, sound and music, and the progress of analysis and assembly. No
/// analysis or assembly runs on it yet; it is the model such work fills. Every
/// change through `update` is announced once. Main thread only.
class HighlightReelMakerStore : public QObject {
    Q_OBJECT
public:
    struct ReelMakerState {
        QList<HighlightClipMoment> moments;
        bool isAnalyzing = false;
        bool analysisComplete = false;
        double targetDuration = 60;
        HighlightStyle style = HighlightStyle::hype;
        bool includeAudio = true;
        QString musicTrack;
        bool assembling = false;
        double progress = 0;
        bool operator==(const ReelMakerState&) const = default;
    };

    using QObject::QObject;

    const ReelMakerState& state() const { return m_state; }
    /// Changes the state; `changed` follows when anything changed.
    void update(const std::function<void(ReelMakerState&)>& change);

Q_SIGNALS:
    void changed();

private:
    ReelMakerState m_state;
};

} // namespace oryn
