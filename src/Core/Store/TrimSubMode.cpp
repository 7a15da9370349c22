/*
 * Turns a trim mode and the grabbed edge into a pointer, then into a Qt shape, and can push that
 * shape as the application's override cursor. Only ripple looks at the edge. Pushes stack, so each
 * one needs its own restore.
 */
#include "Core/Store/TrimSubMode.h"

#include <QCursor>
#include <QGuiApplication>

namespace oryn {

TrimCursor trimCursor(TrimSubMode mode, TimelineTrimEdge edge)
{
    switch (mode) {
    case TrimSubMode::ripple: return edge == TimelineTrimEdge::start ? TrimCursor::resizeLeft : TrimCursor::resizeRight;
    case TrimSubMode::roll:
    case TrimSubMode::slip: return TrimCursor::resizeLeftRight;
    case TrimSubMode::slide: return TrimCursor::openHand;
    }
    return TrimCursor::resizeLeftRight;
}

Qt::CursorShape cursorShape(TrimCursor cursor)
{
    return cursor == TrimCursor::openHand ? Qt::OpenHandCursor : Qt::SizeHorCursor;
}

void pushCursor(TrimSubMode mode, TimelineTrimEdge edge)
{
    // The cast gives null without an application object and for a plain QCoreApplication.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::setOverrideCursor(QCursor(cursorShape(trimCursor(mode, edge))));
}

} // namespace oryn
