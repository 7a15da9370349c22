#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace oryn::StillPicture {

/// What a still may be before it is read at all, so that a file from outside
/// (a card, a project) cannot make a read take unbounded memory or time.
struct Limits {
    /// The file's size at most.
    qint64 maxBytes = 0;
    /// The picture's width and height at most.
    int maxSide = 0;
};

/// A photo or graphic read no larger than `target` asks (device pixels; an invalid
/// or empty size: as it is), upright as its orientation tag says. `mode` is how the picture meets `target`:
/// Qt::KeepAspectRatio fits it inside, Qt::KeepAspectRatioByExpanding fills it. A picture already smaller is not
/// enlarged. Only a regular file (or a link to one) within `limits` is read; anything else, or a file that does not
/// decode, gives a null image.
QImage read(const QString& path, QSize target, Qt::AspectRatioMode mode, Limits limits);

} // namespace oryn::StillPicture
