#pragma once

#include <QString>

namespace oryn {

/// One paragraph of the script editor's text, timed from the start of the script.
struct ScriptParagraph {
    /// New for every paragraph at every parse.
    QString id;
    /// Trimmed of white space at both ends.
    QString text;
    qint64 startFrame = 0;
    /// The first frame after the paragraph.
    qint64 endFrame = 0;
    /// Whole frames per second for the timecode.
    qint64 frameRate = 30;

    /// "MM:SS:FF" of the start; minutes are not wrapped into hours.
    QString timecodeIn() const;
};

} // namespace oryn
