#pragma once

#include "Core/Engine/Timeline/ClipQualityReport.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <optional>

namespace oryn {

/// What the background quality scan has learnt of each media file, by path: the
/// report the analysis gave, or that the file could not be measured, with the size
/// and time of change the file had when its analysis started.
///
/// The analysis rates a file, whichever clip shows it, so every later clip of a
/// rated file takes the file's report under its own id instead of decoding the
/// file again (a storyline cut from one long take has thousands of clips of one
/// file). A file that has changed since is neither known rated nor unmeasurable.
class RatedMediaFiles {
public:
    struct Stamp {
        /// −1 when there is no file.
        qint64 size = -1;
        QDateTime modified;
        bool operator==(const Stamp&) const = default;
    };
    /// The file at `path` as it is now.
    static Stamp stampOf(const QString& path);

    void rated(const QString& path, const Stamp& stamp, const ClipQualityReport& report);
    void unmeasurable(const QString& path, const Stamp& stamp);

    /// The report of the file at `path`, which has `now`, as a report of `clipID`;
    /// nothing unless the file was rated with that stamp.
    std::optional<ClipQualityReport> reportFor(const QString& path, const Stamp& now, const QString& clipID) const;
    /// Whether the file at `path`, which has `now`, could not be measured with that stamp.
    bool isUnmeasurable(const QString& path, const Stamp& now) const;

private:
    struct Entry {
        Stamp stamp;
        /// Nothing: the file could not be measured.
        std::optional<ClipQualityReport> report;
    };
    QHash<QString, Entry> m_files;
};

} // namespace oryn
