/*
 * Draws animated title graphics over a transparent frame. The node's kernel turns the clip's frame
 * number into a build-in progress and passes it, with the text, value and accent colour, to
 * `draw`, which picks a drawing function by template name. Those functions share one convention:
 * `u` is a 1080th of the frame height, `c` the frame's middle and `t` the progress from 0 to 1,
 * shaped by `eased`. Words go through `line`, which leaves its own font and pen set on the
 * painter.
 */
#include "Core/Engine/Picture/MotionGraphicNode.h"

#include "Core/Engine/Picture/NodeContext.h"
#include "Core/Engine/Picture/WorkingFrame.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace oryn::MotionGraphicNode {

namespace {

/// What one line of a graphic shows at most.
constexpr qsizetype kMaxCharacters = 200;

// Short name for the parameter table in `node()`. The `n.number(...)` calls in the kernel are a
// different function, a member of `EffectNode` that reads a value.
constexpr auto number = &EffectParameterSchema::numberParameter;

constexpr auto text = &EffectParameterSchema::textParameter;

// A missing value or one that is not text reads as empty: as a label it draws nothing, as a
// template name it matches none.
QString textOf(const EffectValues& values, const char* key)
{
    const CodableValue stored = values.value(QString::fromLatin1(key));
    const QString* s = stored.asString();
    return s ? s->left(kMaxCharacters) : QString();
}

// Smoothstep: 0.25 gives about 0.16, 0.5 gives 0.5, and the speed is zero at both ends. The input
// is clamped, so callers may pass staggered times below 0 or above 1. A value that is not finite
// counts as finished.
double eased(double t)
{
    t = std::clamp(std::isfinite(t) ? t : 1.0, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// Qt's fonts need a QGuiApplication. Under a plain QCoreApplication the shapes are still drawn and
// only the words are left out.
bool canDrawText()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

// One line of text centred on `centre`, `pixels` high, elided to `width`.
void line(QPainter& p, const QString& words, QPointF centre, double pixels, double width, const QColor& colour,
          bool bold = false)
{
    if (words.isEmpty() || !canDrawText() || pixels < 1)
        return;
    QFont font;
    font.setPixelSize(std::max(1, int(std::lround(pixels))));
    font.setBold(bold);
    p.setFont(font);
    p.setPen(colour);
    const QFontMetricsF metrics(font);
    const QString shown = metrics.elidedText(words.left(kMaxCharacters), Qt::ElideRight, width);
    const QRectF box(centre.x() - width / 2, centre.y() - metrics.height() / 2, width, metrics.height());
    p.drawText(box, Qt::AlignCenter, shown);
}

// The five bars have fixed shares of the height that `value` sets: at 75 the last one reaches 240
// units and the first 108. The group is 5 × 70 + 4 × 30 = 470 units wide and is centred on `c`.
void barChart(QPainter& p, double u, QPointF c, double value, const QColor& accent, double t, const QString& label)
{
    constexpr double kShares[] = {0.45, 0.7, 0.55, 0.85, 1.0};
    const double fullHeight = 320 * u * std::clamp(value, 0.0, 100.0) / 100.0;
    const double barWidth = 70 * u;
    const double gap = 30 * u;
    const double left = c.x() - (5 * barWidth + 4 * gap) / 2;
    const double base = c.y() + 160 * u;
    for (int i = 0; i < 5; ++i) {
        // Each bar starts a little after the one before it.
        const double grow = eased(t * 1.6 - i * 0.15);
        const double h = fullHeight * kShares[i] * grow;
        p.fillRect(QRectF(left + i * (barWidth + gap), base - h, barWidth, h), accent);
    }
    p.fillRect(QRectF(left - 10 * u, base, 5 * barWidth + 4 * gap + 20 * u, 4 * u), Qt::white);
    line(p, label, QPointF(c.x(), base + 50 * u), 40 * u, 600 * u, Qt::white);
}

void pieChart(QPainter& p, double u, QPointF c, double value, const QColor& accent, double t, const QString& label)
{
    const double r = 160 * u;
    const QRectF disc(c.x() - r, c.y() - r - 30 * u, 2 * r, 2 * r);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 60));
    p.drawEllipse(disc);
    p.setBrush(accent);
    // Qt counts angles in sixteenths of a degree, counter-clockwise from three o'clock. Starting
    // at 90 × 16 with a negative span therefore sweeps clockwise from the top; a value of 75 ends
    // at −4320, three quarters of the disc.
    const int span = int(std::lround(-360.0 * 16 * std::clamp(value, 0.0, 100.0) / 100.0 * eased(t)));
    p.drawPie(disc, 90 * 16, span);
    line(p, QString::number(std::lround(std::clamp(value, 0.0, 100.0) * eased(t))) + QLatin1Char('%'),
         QPointF(c.x(), disc.bottom() + 50 * u), 48 * u, 400 * u, Qt::white, true);
    line(p, label, QPointF(c.x(), disc.bottom() + 110 * u), 36 * u, 600 * u, Qt::white);
}

void progressBar(QPainter& p, double u, QPointF c, double value, const QColor& accent, double t, const QString& label)
{
    const QRectF track(c.x() - 400 * u, c.y() - 20 * u, 800 * u, 40 * u);
    QPainterPath trackPath;
    trackPath.addRoundedRect(track, 20 * u, 20 * u);
    p.fillPath(trackPath, QColor(255, 255, 255, 60));
    // The percentage below uses the same easing, so bar and number move together: a value of 75 at
    // t = 0.5 fills 300 of the 800 units and reads 38%.
    const double filled = track.width() * std::clamp(value, 0.0, 100.0) / 100.0 * eased(t);
    if (filled > 0) {
        QPainterPath fill;
        fill.addRoundedRect(QRectF(track.left(), track.top(), filled, track.height()), 20 * u, 20 * u);
        p.fillPath(fill, accent);
    }
    line(p, label, QPointF(c.x(), track.top() - 50 * u), 40 * u, 800 * u, Qt::white);
    line(p, QString::number(std::lround(std::clamp(value, 0.0, 100.0) * eased(t))) + QLatin1Char('%'),
         QPointF(c.x(), track.bottom() + 50 * u), 36 * u, 300 * u, Qt::white, true);
}

void iconPop(QPainter& p, double u, QPointF c, const QColor& accent, double t, const QString& label)
{
    // Overshoots a little before it settles.
    const double k = std::clamp(t, 0.0, 1.0);
    // Grows to 1.15 over the first 70% of the time, then eases back to 1. Both branches give 1.15
    // at k = 0.7, so the size does not jump there.
    const double scale = k < 0.7 ? eased(k / 0.7) * 1.15 : 1.15 - 0.15 * eased((k - 0.7) / 0.3);
    const double r = 110 * u * scale;
    p.setPen(Qt::NoPen);
    p.setBrush(accent);
    p.drawEllipse(QPointF(c.x(), c.y() - 40 * u), r, r);
    QPainterPath star;
    // Ten points 36° apart, starting at the top, alternate between the outer radius (even i) and
    // the inner one (odd i), which makes five tips. Both radii follow `r`, so the star pops with
    // its disc.
    for (int i = 0; i < 10; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double rr = (i % 2 ? 0.22 : 0.55) * r;
        const QPointF at(c.x() + rr * std::cos(a), c.y() - 40 * u + rr * std::sin(a));
        i ? star.lineTo(at) : star.moveTo(at);
    }
    star.closeSubpath();
    p.fillPath(star, Qt::white);
    // Set after the disc and star are drawn, so only the label fades in.
    p.setOpacity(p.opacity() * eased(k));
    line(p, label, QPointF(c.x(), c.y() + 120 * u), 40 * u, 600 * u, Qt::white);
}

void bubble(QPainter& p, double u, QPointF c, const QColor& colour, double t, const QString& words)
{
    const double s = eased(t);
    // At zero scale there is nothing to see, and the painter's transform could not be inverted.
    if (s <= 0)
        return;
    p.save();
    p.translate(c);
    // Everything below is measured from `c`, so the bubble grows out of that point and its words
    // scale with it.
    p.scale(s, s);
    const QRectF body(-300 * u, -110 * u, 600 * u, 180 * u);
    QPainterPath path;
    path.addRoundedRect(body, 40 * u, 40 * u);
    QPainterPath tail;
    // The tail starts 2 units inside the body so that no seam shows between them. Uniting the two
    // paths also keeps a translucent colour from being laid twice where they overlap.
    tail.moveTo(-120 * u, body.bottom() - 2 * u);
    tail.lineTo(-170 * u, body.bottom() + 70 * u);
    tail.lineTo(-40 * u, body.bottom() - 2 * u);
    tail.closeSubpath();
    p.fillPath(path.united(tail), colour);
    line(p, words, body.center(), 64 * u, body.width() - 60 * u, Qt::black, true);
    p.restore();
}

void arrow(QPainter& p, double u, QPointF c, const QColor& colour, double t, const QString& words)
{
    // Slides in from the left onto the point it shows.
    const double offset = (1 - eased(t)) * -600 * u;
    p.save();
    p.translate(c.x() + offset, c.y());
    QPainterPath shape;
    shape.moveTo(-420 * u, -30 * u);
    shape.lineTo(-120 * u, -30 * u);
    shape.lineTo(-120 * u, -80 * u);
    shape.lineTo(0, 0);
    shape.lineTo(-120 * u, 80 * u);
    shape.lineTo(-120 * u, 30 * u);
    shape.lineTo(-420 * u, 30 * u);
    shape.closeSubpath();
    p.fillPath(shape, colour);
    line(p, words, QPointF(-270 * u, -120 * u), 56 * u, 500 * u, colour, true);
    p.restore();
}

void circleHighlight(QPainter& p, double u, QPointF c, const QColor& colour, double t, const QString& words)
{
    const double r = 220 * u;
    p.setPen(QPen(colour, 14 * u, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Draws the ring clockwise from the top, closing it at t = 1 with a span of −5760, a full turn
    // in sixteenths of a degree.
    p.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 90 * 16, int(std::lround(-360.0 * 16 * eased(t))));
    line(p, words, QPointF(c.x(), c.y() + r + 60 * u), 52 * u, 700 * u, colour, true);
}

// Takes the frame size because the button comes up from below the picture. In a 1080-high frame
// `rise` starts at 740, which puts the button's top at 1480; at t = 1 it rests 200 units under the
// middle. The round shape beside it is placed from the button and so rises with it.
void subscribe(QPainter& p, double u, QPointF c, const QColor& accent, double t, QSize size)
{
    const double rise = (1 - eased(t)) * (size.height() - c.y() + 200 * u);
    const QRectF button(c.x() - 260 * u, c.y() + 200 * u + rise, 520 * u, 120 * u);
    QPainterPath path;
    path.addRoundedRect(button, 24 * u, 24 * u);
    p.fillPath(path, QColor(230, 33, 23));
    line(p, QStringLiteral("SUBSCRIBE"), button.center(), 56 * u, button.width() - 40 * u, Qt::white, true);
    QPainterPath bell;
    bell.addEllipse(QPointF(button.right() + 90 * u, button.center().y()), 50 * u, 50 * u);
    p.fillPath(bell, accent);
}

void linkGrid(QPainter& p, double u, QPointF c, const QColor& accent, double t)
{
    const double w = 560 * u;
    const double h = 315 * u;
    const double gap = 40 * u;
    for (int i = 0; i < 4; ++i) {
        // The tiles appear one after another: the first is complete at t = 0.5, while the fourth
        // starts at t = 0.45 and is complete at t = 0.95.
        const double show = eased(t * 2 - i * 0.3);
        if (show <= 0)
            continue;
        // i % 2 picks the column and i / 2 the row, so the order is top left, top right, bottom
        // left, bottom right, with the gap centred on `c`.
        const QRectF tile(c.x() + (i % 2 ? gap / 2 : -gap / 2 - w), c.y() + (i / 2 ? gap / 2 : -gap / 2 - h), w, h);
        QPainterPath path;
        path.addRoundedRect(tile, 20 * u, 20 * u);
        QColor fill = accent;
        fill.setAlphaF(float(0.85 * show));
        p.fillPath(path, fill);
        p.setPen(QPen(QColor(255, 255, 255, int(255 * show)), 4 * u));
        // The painter's brush is still the default, none, so this adds only the outline and does
        // not cover the fill.
        p.drawPath(path);
    }
    line(p, QStringLiteral("Watch Next"), QPointF(c.x(), c.y() - h - 90 * u), 56 * u, 800 * u, Qt::white, true);
}

void thankYou(QPainter& p, double u, QPointF c, const QColor& accent, double t)
{
    // Set before anything is drawn, so the words and the bar under them fade in together.
    p.setOpacity(p.opacity() * eased(t));
    line(p, QStringLiteral("Thank You"), c, 140 * u, 1400 * u, Qt::white, true);
    p.fillRect(QRectF(c.x() - 200 * u, c.y() + 100 * u, 400 * u, 8 * u), accent);
}

} // namespace

// An empty size gives a null image; an unknown template name gives a fully transparent frame. A
// progress that is not finite shows the finished graphic, and such a value counts as 0.
QImage draw(QSize size, const QString& templateName, const QString& text, double value, const QColor& accent,
            double progress)
{
    if (size.isEmpty())
        return {};
    QImage frame = WorkingFrame::transparent(size);
    QPainter p(&frame);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    // Only the height sets the scale: a 540-high frame gives 0.5, whatever its width.
    const double u = size.height() / 1080.0;
    const QPointF c(size.width() / 2.0, size.height() / 2.0);
    const double t = std::isfinite(progress) ? std::clamp(progress, 0.0, 1.0) : 1.0;
    const double v = std::isfinite(value) ? value : 0.0;
    const QString& n = templateName;
    if (n == u"Bar Chart Reveal")
        barChart(p, u, c, v, accent, t, text);
    else if (n == u"Pie Chart Animated")
        pieChart(p, u, c, v, accent, t, text);
    else if (n == u"Progress Bar")
        progressBar(p, u, c, v, accent, t, text);
    else if (n == u"Icon Pop")
        iconPop(p, u, c, accent, t, text);
    else if (n == u"Bubble Callout")
        bubble(p, u, c, accent, t, text);
    else if (n == u"Arrow Point")
        arrow(p, u, c, accent, t, text);
    else if (n == u"Circle Highlight")
        circleHighlight(p, u, c, accent, t, text);
    else if (n == u"Subscribe Prompt")
        subscribe(p, u, c, accent, t, size);
    else if (n == u"Link Grid")
        linkGrid(p, u, c, accent, t);
    else if (n == u"Thank You Fade")
        thankYou(p, u, c, accent, t);
    return frame;
}

EffectNode node()
{
    auto schema = std::make_shared<EffectNode>();
    schema->type = kType.name();
    schema->role = EffectNode::Role::generator;
    schema->parameters = {text("template"),
                          text("text"),
                          number("value", "Value", 75, 0, 100),
                          number("accentRed", "Accent Red", 0, 0, 1),
                          number("accentGreen", "Accent Green", 122.0 / 255, 0, 1),
                          number("accentBlue", "Accent Blue", 1, 0, 1),
                          number("buildIn", "Build In", 0.6, 0, 10)};
    EffectNode made = *schema;
    // The kernel holds the shared schema, which never gets a kernel itself, so the two do not keep
    // each other alive.
    made.kernel = [schema](const QList<QImage>&, const EffectValues& values, const NodeContext& context) {
        if (context.frameSize.isEmpty())
            return QImage();
        const EffectNode& n = *schema;
        const QColor accent = QColor::fromRgbF(float(n.number(values, QStringLiteral("accentRed"))),
                                               float(n.number(values, QStringLiteral("accentGreen"))),
                                               float(n.number(values, QStringLiteral("accentBlue"))));
        // A rate below 1 or not finite falls back to 30, which also keeps the division below away
        // from zero.
        const double rate = context.frameRate >= 1 && std::isfinite(context.frameRate) ? context.frameRate : 30.0;
        const double buildIn = n.number(values, QStringLiteral("buildIn"));
        const double seconds = double(context.clipFrame) / rate;
        // With a build-in of 0.6 s at 30 frames a second, frame 9 is 0.3 s in and gives 0.5. Later
        // frames go past 1 and `draw` clamps them, so the graphic stays complete. A build-in of 0
        // shows it complete from the first frame.
        const double progress = buildIn > 0 ? seconds / buildIn : 1.0;
        return draw(context.frameSize, textOf(values, "template"), textOf(values, "text"),
                    n.number(values, QStringLiteral("value")), accent, progress);
    };
    return made;
}

} // namespace oryn::MotionGraphicNode
