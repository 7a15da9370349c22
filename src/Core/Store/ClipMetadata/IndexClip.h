#pragma once

#include <QList>
#include <QString>

namespace oryn {

/// One clip as the index panel lists it: seconds for times, stars for the rating.
struct IndexClip {
    QString id;
    QString name;
    double duration = 0;
    QString role;
    QList<QString> tags;
    qint64 rating = 0;
    double inTime = 0;
    double outTime = 0;
    bool hasMarker = false;
    bool hasCaptions = false;

    bool operator==(const IndexClip&) const = default;
};

} // namespace oryn
