/*
 * Builds the small widgets and button wiring that analysis panels share. The bar and ring hand a
 * paint lambda to a PaintedView and then fix its size; the lambdas capture their arguments by
 * value because painting happens after the function has returned. A value that is not finite
 * leaves just the track or grey circle, so a missing score does not look like a zero-length fill.
 */
#include "Views/Panels/Organization/AnalysisKit.h"

#include "Core/Style/ZODColor.h"
#include "Views/Components/PaintedView.h"
#include "Views/Components/PanelKit.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStringList>

#include <cmath>

namespace oryn {

QString AnalysisKit::noCommandRouterText()
{
    return QStringLiteral("Typed AI commands are not available in this window.");
}

void AnalysisKit::sendsCommands(QPushButton* button, const CommandHook& hook, const QStringList& commands,
                                const QString& toolTip)
{
    // Returns before connecting, so the button can never call an empty std::function, which would
    // throw.
    if (!hook) {
        button->setEnabled(false);
        button->setToolTip(noCommandRouterText());
        return;
    }
    button->setToolTip(toolTip);
    // The hook and the list are copied into the lambda because the caller's references may be gone
    // by the time of a click. With the button as context, the connection ends with it.
    QObject::connect(button, &QPushButton::clicked, button, [hook, commands] {
        for (const QString& command : commands)
            hook(command);
    });
}

QWidget* AnalysisKit::bar(double value, const QColor& fill, const QColor& track, int width, int height, double radius,
                          double minimumFill, QWidget* parent)
{
    auto* view = new PaintedView(
        [=](QPainter& p, const QRectF& r) {
            p.setPen(Qt::NoPen);
            p.setBrush(track);
            p.drawRoundedRect(r, radius, radius);
            if (!std::isfinite(value))
                return;
            // On a 200-point track with a minimum of 4, a value of 0.5 fills 100 points and 0.01
            // fills 4 rather than 2. Zero also draws the minimum.
            const double w = std::max(r.width() * value, minimumFill);
            p.setBrush(fill);
            p.drawRoundedRect(QRectF(r.left(), r.top(), w, r.height()), radius, radius);
        },
        parent);
    view->setFixedHeight(height);
    if (width > 0)
        view->setFixedWidth(width);
    return view;
}

QWidget* AnalysisKit::ring(double value, const QColor& colour, int size, double stroke, const QString& text,
                           double textSize, const QString& subText, QWidget* parent)
{
    auto* view = new PaintedView(
        [=](QPainter& p, const QRectF& r) {
            // The pen is centred on its path, so the circle is inset by half the stroke: size 60
            // with stroke 6 gives a 54-point circle whose outer edge just touches the widget's.
            const QRectF circle = r.adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
            p.setPen(QPen(ZODColor::bgLift(), stroke));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(circle);
            if (std::isfinite(value) && value > 0) {
                QPen arc(colour, stroke);
                arc.setCapStyle(Qt::RoundCap);
                p.setPen(arc);
                // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock.
                // Starting at 90 * 16 puts the start at the top and the negative span runs
                // clockwise: 0.25 gives -1440, a quarter turn. Values above 1 stop at a full
                // circle.
                p.drawArc(circle, 90 * 16, -int(std::round(std::min(value, 1.0) * 360 * 16)));
            }
            p.setPen(colour);
            QFont f = ORYNType::systemFont(textSize, ORYNFontWeight::bold);
            p.setFont(f);
            if (subText.isEmpty()) {
                p.drawText(r, Qt::AlignCenter, text);
                return;
            }
            const QFontMetricsF main(f);
            QFont small = ORYNType::systemFont(textSize * 0.55, ORYNFontWeight::regular);
            const QFontMetricsF sub(small);
            // The two lines overlap by 4 points and are centred as one block. With heights 20 and
            // 11 the block is 27, so around a centre of 30 it runs from 16.5 to 43.5.
            const double total = main.height() + sub.height() - 4;
            const QRectF top(r.left(), r.center().y() - total / 2, r.width(), main.height());
            p.drawText(top, Qt::AlignCenter, text);
            p.setFont(small);
            p.setPen(ZODColor::withOpacity(colour, 0.7));
            p.drawText(QRectF(r.left(), top.bottom() - 4, r.width(), sub.height()), Qt::AlignCenter, subText);
        },
        parent);
    view->setFixedSize(size, size);
    return view;
}

QWidget* AnalysisKit::badge(const QString& text, const QColor& colour, QWidget* parent)
{
    QLabel* label = PanelKit::label(text, 9, ORYNFontWeight::semibold, colour, false, parent);
    label->setAttribute(Qt::WA_StyledBackground);
    PanelKit::styleBadge(label, colour, ZODColor::withOpacity(colour, 0.12), 4, 1, 8);
    // Maximum keeps a layout from stretching the badge wider than its text needs.
    label->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return label;
}

} // namespace oryn
