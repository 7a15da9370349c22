#pragma once

#include <QString>

namespace oryn {

struct Project;
struct Timeline;

/// The settings media is compared with: the current timeline's rate and the
/// project's frame size and colour space.
struct SequenceSettings {
    double frameRate = 29.97;
    qint64 width = 1920;
    qint64 height = 1080;
    QString aspectRatio = QStringLiteral("16:9");
    QString colorSpace = QStringLiteral("Rec.709");
    qint64 audioSampleRate = 48000;
    qint64 audioChannels = 2;

    bool operator==(const SequenceSettings&) const = default;

    /// The reference of an open document: the timeline's rate (else the project's),
    /// the project's size where it has one, its colour space as a conform label.
    /// Without a project, the defaults.
    static SequenceSettings of(const Project* project, const Timeline* timeline);
};

} // namespace oryn
