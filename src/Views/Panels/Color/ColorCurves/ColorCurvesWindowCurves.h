#pragma once

#include "Core/Models/Color/CurveAdjustment.h"

#include <QObject>

namespace oryn {

/// The curves the window's Color Curves panel edits. They live as long as the
/// editor session, so the panel shows them again as the user left them when it
/// reopens; they reach a clip only through "Apply Curves".
class ColorCurvesWindowCurves : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    /// The session's curves, made the first time a panel asks.
    static ColorCurvesWindowCurves& of(QObject* session);

    CurveAdjustment curves = CurveAdjustment::identity();
};

} // namespace oryn
