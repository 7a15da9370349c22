#pragma once

#include <QList>
#include <QString>

namespace oryn {

/// One delivery target of a movie export: codec, frame size and rate, bit rates,
/// loudness target, colour space and container extension under a stable id and a
/// display name. Every destination is one entry of the built-in catalogue `all()`.
struct ExportDestination {
    QString id;
    QString name;
    QString subtitle;
    QString icon;
    QString codec;
    double videoBitrateMbps = 0;
    qint64 width = 0;
    qint64 height = 0;
    double frameRate = 0;
    QString audioCodec;
    qint64 audioBitrateKbps = 0;
    double loudnessTarget = 0;
    QString colorSpace;
    QString fileExtension;

    /// The catalogue, in the order the picker shows it; the first entry
    /// ("youtube4k") is the editor's initial choice.
    static const QList<ExportDestination>& all();

    bool operator==(const ExportDestination&) const = default;
};

} // namespace oryn
