#pragma once

#include <QString>

#include <optional>

namespace oryn {

/// A stretch of the timeline a chapter tool turns into a chapter: from a
/// perception scene (with its mood) or from a group of storyline clips.
struct DetectedChapterSpan {
    QString title;
    double startSeconds = 0;
    double endSeconds = 0;
    std::optional<QString> mood;

    bool operator==(const DetectedChapterSpan&) const = default;
};

} // namespace oryn
