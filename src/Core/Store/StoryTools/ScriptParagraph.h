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
    /// The timeline's frames per second, which the timecode counts as the toolbar does.
    double frameRate = 30;

    /// "MM:SS:FF" of the start from the toolbar's fields; minutes are not wrapped
    /// into hours.
    QString timecodeIn() const;
};

} // namespace oryn
