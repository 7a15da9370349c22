#pragma once

#include <QString>

#include <optional>

namespace oryn {

class JobContext;
struct MediaAsset;

/// Finds a missing file again in its own folder under another name: a regular
/// file there of the size and content digest the project recorded at import.
///
/// Only the folder the project names is listed (no sub-folders, no links, so
/// nothing outside it is read); only files of the recorded size are digested,
/// at most `kMaxCandidates` of them and `kMaxDigestBytes` of reading across one
/// search budget. Runs on a job thread.
class RenamedFileSearch {
public:
    static constexpr int kMaxListedEntries = 20000;
    static constexpr int kMaxCandidates = 16;
    static constexpr qint64 kMaxDigestBytes = qint64(256) << 20;

    /// The file that `asset` (whose file at `expandedPath` is gone) now is, if any.
    std::optional<QString> find(const MediaAsset& asset, const QString& expandedPath, const JobContext* context);

private:
    qint64 m_spent = 0;
};

} // namespace oryn
