#pragma once

#include <QHash>
#include <QString>

namespace oryn {

/// Counts the media files the media layer opens while it is alive, by path: how a
/// test or a diagnosis sees which files a piece of work reads. Every open of a file
/// by the media layer (its demuxers and its MP4 header reader) is noted here, from
/// whatever thread it happens on. While no counter is alive a note costs one
/// relaxed atomic load.
class MediaOpenCount {
public:
    MediaOpenCount();
    ~MediaOpenCount();
    MediaOpenCount(const MediaOpenCount&) = delete;
    MediaOpenCount& operator=(const MediaOpenCount&) = delete;

    /// How often `path` was opened since this counter was made (compared as an
    /// absolute path).
    int of(const QString& path) const;
    /// Every file opened since this counter was made (absolute paths), with its count.
    QHash<QString, int> all() const;

    /// The media layer calls this as it opens the file at `path`.
    static void note(const QString& path);
};

} // namespace oryn
