#pragma once

#include <QColor>
#include <QString>

class QAbstractButton;
class QLabel;

namespace oryn {

/// The generative studio's own colours and small styling steps, shared by its
/// panel, rows and cards.
namespace GenerativeStudioLook {

/// The opaque grey whose three components are all `g`.
inline QColor grey(double g)
{
    return QColor::fromRgbF(float(g), float(g), float(g));
}
inline QColor studioPurple()
{
    return QColor::fromRgbF(0.47f, 0.22f, 0.82f);
}
inline QColor withAlpha(QColor colour, double alpha)
{
    colour.setAlphaF(float(alpha));
    return colour;
}

/// Plain text in the system face at `size` points, `colour`, never read as rich text.
void styleLabel(QLabel* label, double size, const QColor& colour, bool semibold = false);
/// A borderless button that only shows its own painting.
void makePlain(QAbstractButton* button);

} // namespace GenerativeStudioLook

} // namespace oryn
