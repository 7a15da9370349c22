#pragma once

#include <QColor>
#include <QString>

namespace oryn {

/// One clip of the focus view: where it lies, its role and colour, its offset
/// from its parent when it is a connected clip (0 otherwise), and the focus mark.
struct FocusClip {
    QString id;
    QString name;
    qint64 startFrame = 0;
    qint64 durationFrames = 0;
    QString role;
    bool isFocused = false;
    qint64 connectionOffset = 0;
    QColor color;
    bool isConnected = false;
    bool operator==(const FocusClip&) const = default;
};

} // namespace oryn
