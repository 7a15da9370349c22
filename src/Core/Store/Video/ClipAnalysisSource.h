#pragma once

#include <QString>

#include <optional>

namespace oryn {

struct Clip;
struct MediaAsset;
struct SelectedClipMedia;

/// What an analysis of a clip's pictures reads: its media file and the part of it
/// the clip shows, in seconds of the file (source in point and duration at the
/// timeline's rate), and the file's frame interval.
struct ClipAnalysisSource {
    QString filePath;
    double startSeconds = 0;
    double durationSeconds = 0;
    double frameInterval = 1.0 / 30.0;

    /// None without an asset (nothing selected, or the clip's asset not in the project).
    static std::optional<ClipAnalysisSource> of(const std::optional<MediaAsset>& asset, const Clip& clip,
                                                double timelineRate);
    /// The editor's selected clip; none without its media or without a source range.
    static std::optional<ClipAnalysisSource> of(const std::optional<SelectedClipMedia>& media);
};

} // namespace oryn
