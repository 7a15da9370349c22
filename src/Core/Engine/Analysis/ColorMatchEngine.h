#pragma once

#include "Core/Engine/Analysis/ColorHistogram.h"
#include "Core/Models/CodableValue.h"

#include <QMap>
#include <QObject>
#include <QString>

#include <expected>
#include <functional>
#include <memory>
#include <optional>

class QImage;

namespace oryn {

struct MediaAsset;
template <class T>
class JobSlot;

/// Measures the colour of one frame of a media file and turns two measurements
/// (the look wanted, the shot to change) into per-channel offsets and gains.
///
/// The frame is decoded upright at most 256×144 on a worker of the media pool; the
/// means and the real standard deviation of each 8-bit channel are measured over
/// all its pixels. A sampling reads the frame at the time given (a caller with a
/// clip passes the clip's middle source frame), or at the file's start.
///
/// Confined to the main thread; a new sampling drops the result of one still running.
class ColorMatchEngine : public QObject {
    Q_OBJECT

public:
    enum class Error { assetFileNotFound, couldNotSampleFrame };
    static QString description(Error error);

    using Done = std::function<void(const std::optional<ColorHistogram>&)>;

    explicit ColorMatchEngine(QObject* parent = nullptr);
    ~ColorMatchEngine() override;

    bool isSampling() const { return m_isSampling; }
    const std::optional<ColorHistogram>& sampledHistogram() const { return m_sampledHistogram; }
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }

    /// Samples `asset`'s file at `seconds` (0 when none); `done` gets the histogram,
    /// or none after an error that errorMessage() then names.
    void sampleHistogram(const MediaAsset& asset, std::optional<double> seconds = std::nullopt, Done done = {});

    /// The sampling itself on the calling thread.
    static std::expected<ColorHistogram, Error> sample(const QString& filePath, double seconds);
    /// Means and standard deviations of a picture's channels; means 0.5 for a null picture.
    static ColorHistogram computeHistogram(const QImage& picture);
    /// "r_offset", "g_offset", "b_offset" (source − target mean) and "r_gain",
    /// "g_gain", "b_gain" (source ÷ target spread, 1 when the target's is 0.001 or less).
    static QMap<QString, CodableValue> matchParameters(const ColorHistogram& source, const ColorHistogram& target);

Q_SIGNALS:
    void changed();

private:
    using Result = std::expected<ColorHistogram, Error>;
    std::unique_ptr<JobSlot<Result>> m_job;
    bool m_isSampling = false;
    std::optional<ColorHistogram> m_sampledHistogram;
    std::optional<QString> m_errorMessage;
};

} // namespace oryn
