#pragma once

#include <QString>

namespace oryn {

/// One source the ingest panel brought in: a file and where it came from.
struct IngestSource {
    QString id;
    QString path;
    QString deviceName;
    qint64 clipCount = 0;
    double totalSizeGB = 0;
    double progress = 0;

    bool operator==(const IngestSource&) const = default;
};

} // namespace oryn
