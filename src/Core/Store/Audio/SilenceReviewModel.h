#pragma once

#include "Core/Models/Audio/SilenceDetectionResult.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

namespace oryn {

class EditorOverlayStore;
class EditorStore;
template <class T>
class JobSlot;

/// The dialogue clean-up: scans the storyline clips' own sound for silences on a
/// worker (progress, cancel), lists them in the overlay store (also as the
/// analysis' silence regions), and takes the approved ones out as the one undo step
/// "Clean Up Dialogue". Main thread only.
class SilenceReviewModel : public QObject {
    Q_OBJECT
public:
    /// Silences of at least this many frames are listed.
    static constexpr qint64 kMinimumFrames = 15;

    SilenceReviewModel(EditorStore& store, double thresholdDB, QObject* parent = nullptr);
    ~SilenceReviewModel() override;

    /// Scans the current timeline anew (a scan running is replaced).
    void scan();
    void cancel();
    bool isScanning() const;
    double progress() const { return m_progress; }
    /// Why the last scan found nothing to list ("" otherwise).
    const QString& message() const { return m_message; }

    const QList<SilenceDetectionResult>& results() const;
    void toggle(const QString& id);
    qsizetype approvedCount() const;
    qint64 totalSavedFrames() const;
    /// Minutes and seconds of the approved frames at `frameRate` ("0:03").
    static QString savedLabel(qint64 frames, double frameRate);
    double frameRate() const;

    /// Removes the approved silences; false (nothing changes) without one.
    bool cleanUp();

Q_SIGNALS:
    void changed();

private:
    EditorStore& m_store;
    EditorOverlayStore& m_overlay;
    double m_threshold;
    double m_progress = 0;
    QString m_message;
    std::unique_ptr<JobSlot<QList<SilenceDetectionResult>>> m_job;
};

} // namespace oryn
