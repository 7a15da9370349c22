#pragma once

#include "Core/Engine/Audio/MixOutputLayout.h"
#include "Core/Models/Audio/LoudnessMeasurement.h"
#include "Core/Models/Captions/CaptionFormat.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace oryn {

/// What was measured of a timeline before it is delivered: the frame, the rate,
/// the name, the mix's loudness, rate and channels, the colour spaces and the
/// captions. A value that could not be measured is absent (with the reason where
/// there is one), so a rule reads it as "not checked" and never as a pass. Made by
/// DeliveryMeasurementPlan; the delivery checklist and the readiness checks read it.
struct DeliveryMeasurements {
    /// The project's frame (1920 × 1080 when no project is open).
    qint64 projectWidth = 1920;
    qint64 projectHeight = 1080;
    bool hasTimeline = false;
    double frameRate = 0; ///< the timeline's; meaningful with a timeline only
    QString timelineName;
    /// The master of the timeline's mix over the whole programme.
    std::optional<LoudnessMeasurement> mixLoudness;
    /// Why the loudness is absent (empty when it was measured or not asked for).
    QString loudnessProblem;
    /// The rate and channels the mix is rendered in for delivery; absent without a timeline.
    std::optional<int> mixSampleRate;
    std::optional<MixOutputLayout> mixLayout;
    /// The project's colour space as set ("Rec.709", …); empty when unset.
    QString projectColorSpace;
    /// The colour spaces the timeline's video files state, as FFmpeg names them
    /// ("bt709"), each once, in the order first met.
    QStringList assetColorSpaces;
    /// Video files of the timeline that could not be opened or state no colour space.
    int assetsWithoutColorSpace = 0;
    /// Caption clips on the caption lanes, and the formats of the lanes that hold them.
    qsizetype captionEntries = 0;
    QList<CaptionFormat> captionFormats;

    /// The delivery format of the production's stored metadata ("H.264 1080p");
    /// empty when none is stored.
    QString deliveryFormat;

    /// The delivery file's name: the timeline's name with ".mp4"; empty without a name.
    QString deliveryFileName() const;

    /// What makes `name` unsafe on common file systems: a separator or a character
    /// Windows, macOS or Linux refuse (< > : " / \ | ? * and control characters), a
    /// trailing dot or space, a reserved device name (CON, NUL, COM1…), or more than
    /// 255 bytes. None when the name is safe.
    static std::optional<QString> fileNameProblem(const QString& name);
    /// "Rec.709", "Rec.601", "Rec.2020" for FFmpeg's names; other names as given.
    static QString colorSpaceTitle(const QString& ffmpegName);

    bool operator==(const DeliveryMeasurements&) const = default;
};

} // namespace oryn
