#pragma once

#include "Core/Models/Audio/BeatSyncTypes.h"

#include <QObject>

#include <functional>

namespace oryn {

/// Everything beat sync holds: tempo, metre, alignment, the beats and the edit points.
struct BeatSyncState {
    std::optional<double> detectedBPM;
    double manualBPM = 120.0;
    bool useManualBPM = false;
    TimeSignature timeSignature = TimeSignature::fourFour;
    BeatAlignMode alignMode = BeatAlignMode::everyBeat;
    QList<BeatMarker> beatMarkers;
    QList<SyncEditPoint> syncPoints;
    bool isDetecting = false;
    bool isApplying = false;
    double detectionProgress = 0;
    double offsetSeconds = 0;
    double syncWindowMS = 50.0;

    bool operator==(const BeatSyncState&) const = default;
};

/// The beat sync model: values only, read and written whole or field by field;
/// every change that alters something is announced once. Lives on the GUI thread.
class BeatSyncStore : public QObject {
    Q_OBJECT
public:
    explicit BeatSyncStore(QObject* parent = nullptr)
        : QObject(parent)
    {
    }

    const BeatSyncState& state() const { return m_state; }
    /// Applies `edit` to a copy and publishes it when it differs.
    void update(const std::function<void(BeatSyncState&)>& edit)
    {
        BeatSyncState next = m_state;
        edit(next);
        if (next == m_state)
            return;
        m_state = std::move(next);
        Q_EMIT changed();
    }

Q_SIGNALS:
    void changed();

private:
    BeatSyncState m_state;
};

} // namespace oryn
