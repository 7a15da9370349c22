#pragma once

#include "Media/Management/LocatorRequest.h"
#include "Media/Management/LocatorResult.h"
#include "Platform/Foundation/Job.h"

#include <QString>

namespace oryn {

class JobContext;
class JobRegistry;

/// Finds candidates for missing media files.
///
/// In order of confidence: the file exists again at its original path (1.0); a
/// file whose headers match the asset's length, size, codec and channels
/// (fingerprint, 0.97–0.99); the same file name below a root (0.95, 0.9 when only
/// the case differs); the same stem once case, punctuation and take numbers are
/// ignored (0.8), or within two edits of it (0.7, 0.6).
///
/// The walk is bounded: at most `maxDepth` folders deep and `maxEntries` entries
/// in all; links to folders are not followed (so a link loop ends), and only
/// regular files are candidates (a FIFO or device of the right name is passed by
/// without being opened). Cancellation is checked every few hundred entries.
class MediaLocator {
public:
    MediaLocator() = delete;

    /// Runs on the calling thread; `context` (optional) carries cancel and progress.
    static LocatorResult run(const LocatorRequest& request, JobContext* context = nullptr);
    /// Runs as a job of `jobs`.
    static Job<LocatorResult> start(JobRegistry& jobs, LocatorRequest request);

    /// The file name's stem lower-cased, without punctuation, spaces and take
    /// numbers ("A001_Take 03.MOV" and "a001-take3.mov" give "a001").
    static QString normalizedStem(const QString& fileName);
    /// Levenshtein distance of `a` and `b`, or `limit` + 1 when it exceeds `limit`.
    static int editDistance(const QString& a, const QString& b, int limit);
};

} // namespace oryn
