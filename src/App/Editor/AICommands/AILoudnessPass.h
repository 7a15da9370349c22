#pragma once

#include "Core/Engine/Audio/LoudnessReport.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace oryn {

class AICommandRouter;
struct Clip;
struct MediaAsset;
struct Timeline;

/// One clip the loudness command measures: the part of its file the clip plays.
struct LoudnessMeasureItem {
    QString clipID;
    QString path;
    double startSeconds = 0;
    double endSeconds = 0;

    bool operator==(const LoudnessMeasureItem&) const = default;
};

/// The typed "normalize loudness" command: each audible clip's own sound (the
/// part of its file it plays) is measured after EBU R128 on workers, and every
/// clip that could be measured gets the gain that brings it, at its volume, to the
/// target, never past a true peak of -1 dBTP and within ±30 dB. The gains are one
/// AI-marked undo step; clips that could not be measured (no media, no sound,
/// silence) are named in the toast and left alone.
///
/// Measuring shows in the analysis strip; stopping the strip, a new run or the
/// router going cancels the measurements and changes nothing. Main thread only.
class AILoudnessPass : public QObject {
    Q_OBJECT
public:
    /// The highest true peak a gain may reach.
    static constexpr double kTruePeakLimitDB = -1.0;

    explicit AILoudnessPass(AICommandRouter& router);
    ~AILoudnessPass() override;

    /// The target when the command names none.
    static constexpr double kDefaultTargetLUFS = -14;
    /// The target the command names (typedTarget()), else kDefaultTargetLUFS.
    static double targetFor(const QString& normalized);
    /// The usable loudness the user typed (AICommandNumbers::loudness()); none
    /// when the text names none or one that refuses.
    static std::optional<double> typedTarget(const QString& normalized);
    /// What to measure of each candidate of `timeline` (clips whose volume is above
    /// 0 and that are neither gaps nor titles, storyline first); a clip whose media is missing has
    /// an empty path.
    static QList<LoudnessMeasureItem> itemsOf(const Timeline& timeline, const QList<MediaAsset>& assets);
    /// The gain in dB for a clip at `volume` measured as `report`, or none when the
    /// clip cannot be normalised (not measured, silent, not a finite volume).
    static std::optional<double> gainFor(const LoudnessReport& report, double volume, double targetLUFS);

    /// Starts measuring the current timeline's candidates for `targetLUFS`: only
    /// those of `clipIDs` when it names any.
    void start(double targetLUFS, const QList<QString>& clipIDs = {});
    bool isRunning() const { return m_run != nullptr; }

private:
    struct Run;
    void finish();
    void stop();
    void pollProgress(const std::shared_ptr<Run>& run);

    AICommandRouter& m_router;
    std::shared_ptr<Run> m_run;
};

} // namespace oryn
