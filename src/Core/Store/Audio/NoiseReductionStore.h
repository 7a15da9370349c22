#pragma once

#include "Core/Models/Audio/NoiseReductionSettings.h"
#include "Platform/Foundation/JobSlot.h"

#include <QObject>

#include <optional>

namespace oryn {

struct MediaAsset;

/// The noise reduction panel's state: the record handed to the editor, the
/// presets, and a measured noise floor.
///
/// The floor is the 10th percentile of the 25 ms levels of the clip's range of its
/// media file, measured as a media job; in "Auto" mode it becomes the threshold.
/// A file that cannot be read gives no floor and says why (`floorError`).
/// Lives on the GUI thread; destroying the store drops a running measurement.
class NoiseReductionStore : public QObject {
    Q_OBJECT
public:
    enum class NoiseReductionMode { automatic, voice, music, broadband };
    static QList<NoiseReductionMode> allModes();
    static QString rawValue(NoiseReductionMode mode); ///< "Auto", "Voice", "Music", "Broadband"

    explicit NoiseReductionStore(QObject* parent = nullptr);
    ~NoiseReductionStore() override;

    const NoiseReductionSettings& settings() const { return m_settings; }
    /// Replaces the record (numbers that are not finite keep their old value).
    void setSettings(const NoiseReductionSettings& settings);
    std::optional<double> measuredFloorDB() const { return m_floor; }
    const QString& floorError() const { return m_floorError; }
    bool isAnalyzing() const { return m_isAnalyzing; }

    void applyPreset(NoiseReductionMode mode);
    /// Measures [fromSeconds, toSeconds) of the asset's file (the whole file when absent).
    void autoMeasureFloor(const MediaAsset& asset, std::optional<double> fromSeconds = std::nullopt,
                          std::optional<double> toSeconds = std::nullopt);

Q_SIGNALS:
    void changed();

private:
    struct Measured {
        std::optional<double> floor;
        QString error;
    };
    JobSlot<Measured> m_job{JobRegistry::media()};
    NoiseReductionSettings m_settings;
    std::optional<double> m_floor;
    QString m_floorError;
    bool m_isAnalyzing = false;
};

} // namespace oryn
