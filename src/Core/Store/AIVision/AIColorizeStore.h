#pragma once

#include "Core/Models/Media/MediaAsset.h"
#include "Core/Store/AIVision/ColorHint.h"
#include "Core/Store/AIVision/ColorizationStyle.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace oryn {

class JobRegistry;
template <class T>
class JobSlot;

/// The AI colorize tool's look, strengths and colour hints, and the quick analysis
/// that counts the frames of the selected clip's media.
///
/// The analysis probes the file on a worker of the job registry (the media pool
/// by default) and never on the GUI thread; the count comes back there. The count
/// is the file's duration × the first video track's frame rate (30 without video),
/// rounded, at least 1; a file that cannot be probed, or whose duration is not
/// positive or gives a count that is not finite or does not fit 64 bits, falls
/// back to the asset's stored frame count (when its rate and count are positive).
/// Without an asset, or when nothing could be counted, the analysis ends with
/// `statusMessage()` asking for a clip with media, and colorizing stays
/// unavailable. A newer analysis or `cancel()` drops a running one.
class AIColorizeStore : public QObject {
    Q_OBJECT
public:
    using Apply = std::function<void(const QList<ColorHint>& hints, ColorizationStyle style)>;

    /// `jobs` null: the shared media pool.
    explicit AIColorizeStore(JobRegistry* jobs = nullptr, QObject* parent = nullptr);
    ~AIColorizeStore() override;

    bool isAnalyzing() const { return m_isAnalyzing; }
    bool isColorizing() const { return m_isColorizing; }
    double progress() const { return m_progress; }
    ColorizationStyle selectedStyle() const { return m_style; }
    double saturationStrength() const { return m_saturation; }
    double contrastBoost() const { return m_contrast; }
    const QList<ColorHint>& colorHints() const { return m_hints; }
    bool analysisComplete() const { return m_analysisComplete; }
    qint64 frameCount() const { return m_frameCount; }
    /// Why the last analysis counted nothing; empty otherwise.
    const QString& statusMessage() const { return m_status; }
    /// Colorizing is offered once an analysis counted frames and while no hand-over runs.
    bool canColorize() const { return m_analysisComplete && !m_isColorizing; }

    void setSelectedStyle(ColorizationStyle style);
    void setSaturationStrength(double value);
    void setContrastBoost(double value);
    /// The strength of the first hint with the id; an unknown id changes nothing.
    void setHintStrength(const QString& id, double strength);
    /// Removes every hint with the id.
    void removeHint(const QString& id);
    /// Appends a hint for `region` in its default colour (mid grey for an unknown
    /// region) at strength 0.7, with a new id.
    void addHint(const QString& region);

    /// Counts the frames of `asset`'s file (see the class comment).
    void analyze(const std::optional<MediaAsset>& asset);
    void cancel();
    /// The one-step hand-over of "Colorize Clip": `apply` receives the hints and the look.
    void colorize(const Apply& apply);

    /// The regions offered for hints, with their colours.
    static const QMap<QString, CodableColor>& defaultHints();
    /// `seconds` × `rate` rounded half away from zero and at least 1; none when the
    /// product is not finite or does not fit a signed 64-bit count.
    static std::optional<qint64> framesFor(double seconds, double rate);
    /// The count for `asset` as the analysis makes it (0: nothing counted). Probes
    /// the file: call it off the GUI thread.
    static qint64 countFrames(const MediaAsset& asset);
    /// The text shown when nothing could be counted.
    static QString noMediaMessage();

Q_SIGNALS:
    void changed();

private:
    std::unique_ptr<JobSlot<qint64>> m_slot;
    bool m_isAnalyzing = false;
    bool m_isColorizing = false;
    double m_progress = 0;
    ColorizationStyle m_style = ColorizationStyle::neutral;
    double m_saturation = 0.8;
    double m_contrast = 0.1;
    QList<ColorHint> m_hints;
    bool m_analysisComplete = false;
    qint64 m_frameCount = 0;
    QString m_status;
};

} // namespace oryn
