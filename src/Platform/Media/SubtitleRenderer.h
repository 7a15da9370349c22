#pragma once

#include "Platform/Media/SubtitleCue.h"

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

#include <memory>
#include <utility>

class QPainter;

namespace oryn {

/// Draws subtitles onto frames with libass, fonts found through fontconfig.
///
/// Each cue is its own small script (see `SubtitleScript`), drawn at the cue's own
/// time; the picture of a cue between its entrance and its exit does not change,
/// so it is kept per cue and frame size and drawn again without libass. Boxes are
/// painted from libass's line boxes, under its glyphs, so they can have rounded
/// corners and never darken twice where two lines' boxes meet.
///
/// Cues that show at once are stacked as players stack them: a cue keeps clear of
/// those already showing when it starts (above them, or below for a caption that
/// hangs from the top), unless its markup puts it at a point of its own. libass
/// would stack events of one track itself, but it keeps the places it gave in the
/// frames drawn before, so a seek and a playthrough would differ; here the place
/// of a cue follows from the cues alone. The viewer, the export and burn-in all
/// draw through `pieces`.
///
/// What is kept between frames is bounded whatever the number of cues (pictures,
/// libass tracks and libass's glyph and bitmap caches), and a cue longer than
/// `kMaxDrawnCharacters` is cut for drawing, with a warning in the log.
///
/// Thread-safe: the viewer and an export may paint from several threads at once
/// (libass itself runs under one lock per renderer).
class SubtitleRenderer {
public:
    explicit SubtitleRenderer(QList<SubtitleCue> cues);
    ~SubtitleRenderer();
    /// The most characters of one cue that are drawn; a longer cue is cut (at a
    /// space where one is near) and the cut said once in the log.
    static constexpr qsizetype kMaxDrawnCharacters = 2000;

    SubtitleRenderer(const SubtitleRenderer&) = delete;
    SubtitleRenderer& operator=(const SubtitleRenderer&) = delete;

    const QList<SubtitleCue>& cues() const;

    /// Draws the cues showing at `ms` over a picture of `frameSize` pixels, in list
    /// order, each at its stacked place.
    void paint(QPainter& painter, QSize frameSize, qint64 ms) const;
    /// What `paint` draws at `ms`: each showing cue's premultiplied ARGB picture
    /// and its top-left in the frame, in drawing order (none when none shows); each
    /// lies inside the frame.
    QList<std::pair<QImage, QPoint>> pieces(QSize frameSize, qint64 ms) const;
    /// The cues showing at `ms` on a transparent picture (premultiplied ARGB).
    QImage render(QSize frameSize, qint64 ms) const;

    /// Whether fontconfig has a face whose family is `family` (no substitute).
    static bool hasFontFamily(const QString& family);

private:
    struct State;
    std::unique_ptr<State> d;
};

} // namespace oryn
