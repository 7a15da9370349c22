#pragma once

#include "Platform/Media/SubtitleCue.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

namespace oryn {

/// Writes subtitles as an Advanced SubStation (.ass) script, the form the
/// text-layer renderer draws from; the same text drawn by ffmpeg's `ass` filter
/// gives the same picture.
///
/// The script is laid out for a 1080-line frame (PlayResY 1080, PlayResX from the
/// frame's aspect), so sizes scale with the frame height. Lines are broken here,
/// not by the renderer, and each line is placed explicitly, so line spacing and
/// line limits hold however the renderer would wrap. A boxed look writes its box
/// as a separate event on the layer below the text, so the text keeps its outline.
///
/// A cue's text is read as caption markup (`CaptionMarkup`): its tags become the
/// style and place they name, and only its words are text. The words are escaped:
/// braces and backslashes in them show as typed and never act as override tags.
/// A `\pos` is held to the frame. Each cue is placed as if it showed alone;
/// `SubtitleRenderer` stacks cues that show at once.
class SubtitleScript {
public:
    SubtitleScript() = delete;

    /// Which events a script holds.
    enum class Layers { both, boxes, text };

    /// The script of `cues` for a frame of `frameSize`'s aspect (1920×1080 when
    /// empty). With `relativeTimes`, every cue starts at 0 (the renderer's own
    /// per-cue tracks); else cues keep their programme times.
    static QString script(const QList<SubtitleCue>& cues, QSize frameSize, Layers layers = Layers::both,
                          bool relativeTimes = false);
    /// Script Info and V4+ Styles only: one style per look, named by `names`.
    static QString stylesheet(const QList<SubtitleLook>& looks, const QStringList& names, QSize frameSize);

    /// `text` as literal dialogue text: braces escaped, a backslash kept from
    /// starting an escape, line feeds as hard breaks.
    static QString escapeText(const QString& text);
    /// The lines `text` shows as: its own line feeds kept, each paragraph broken at
    /// spaces (never at a no-break space) to at most `maxChars` characters and
    /// `maxWords` words (0: no word limit). A cue's lines are its markup's words
    /// broken this way, so tags count for nothing. When that gives more than `maxLines`, lines grow longer until the
    /// text fits: no word is ever dropped. A word longer than a line stands alone.
    static QStringList wrapLines(const QString& text, int maxChars, int maxLines, int maxWords = 0);

    /// Where a cue stands once its markup is read: the look's anchor, or the one an
    /// `\an` tag names.
    static SubtitleLook::Anchor anchorOf(const SubtitleCue& cue);
    /// Whether the cue's markup puts it at a point of its own (`\pos`): such a cue
    /// stays there and is not stacked with others.
    static bool isPositioned(const SubtitleCue& cue);

    /// The script's horizontal resolution for a frame size.
    static int playResX(QSize frameSize);
    static constexpr int kPlayResY = 1080;
    /// A colour as the script writes it: &HAABBGGRR with 00 opaque.
    static QString assColor(const QColor& color);
};

} // namespace oryn
