#pragma once

#include "Platform/Foundation/EnumTraits.h"
#include "Platform/Foundation/Json.h"

#include <QColor>
#include <QString>

namespace oryn {

/// How an angle was synchronised with the others.
enum class MulticamSyncMethod { waveform, timecode, manual };

template <>
struct EnumTraits<MulticamSyncMethod> {
    static constexpr std::array<EnumCase<MulticamSyncMethod>, 3> cases{{
        {MulticamSyncMethod::waveform, "Waveform"},
        {MulticamSyncMethod::timecode, "Timecode"},
        {MulticamSyncMethod::manual, "Manual"},
    }};
};

/// One camera angle of a multicam clip. Angles compare and hash by `id` alone.
struct MulticamAngle {
    QString id;
    QString name;
    QString cameraLabel;
    QString assetID;
    qint64 offsetFrames = 0;
    MulticamSyncMethod syncMethod = MulticamSyncMethod::waveform;
    QString color = QStringLiteral("#6ba0e0");
    /// Display only: never stored, and reset to `accentThumbnailColor()` on reading.
    QColor thumbnailColor = accentThumbnailColor();
    bool isActiveVideo = false;
    bool isActiveAudio = false;

    /// The accent colour that angles read from a file are shown with.
    static QColor accentThumbnailColor();

    bool operator==(const MulticamAngle& other) const { return id == other.id; }
};

size_t qHash(const MulticamAngle& angle, size_t seed = 0);

Json toJson(const MulticamAngle& angle);
/// "id", "name" and "cameraLabel" are required; the other keys fall back to their
/// defaults when missing or null, and fail the read when of the wrong type.
JsonStatus fromJson(const Json& j, MulticamAngle& out);

} // namespace oryn
