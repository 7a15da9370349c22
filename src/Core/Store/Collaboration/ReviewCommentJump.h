#pragma once

#include <QString>

#include <optional>

namespace oryn {

class EditorStore;
struct ReviewComment;

/// What the collaboration panel does with a comment's frame, and how it writes frames.
namespace ReviewCommentJump {

/// Shows the comment's timeline (when it names one) and moves the playhead to
/// its frame. When that timeline is no longer in the project nothing moves and
/// the message says so.
std::optional<QString> jump(EditorStore& store, const ReviewComment& comment);

/// "HH:MM:SS:FF" at `frameRate` truncated to a whole number (1 when that is 0 or
/// below, 30 when the rate is not finite); hours do not wrap; remainders take the
/// sign of the frame.
QString timecode(qint64 frame, double frameRate);

/// The current timeline's rate, 30 without one.
double currentRate(const EditorStore& store);

} // namespace ReviewCommentJump

} // namespace oryn
