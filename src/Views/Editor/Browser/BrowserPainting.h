#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QStaticText>
#include <QString>

class QPainter;

namespace oryn {

/// Drawing helpers shared by the browser's tiles, rows and panel.
namespace BrowserPainting {

/// A stable hash of a name for the waveform placeholders.
qint64 nameHash(const QString& name);
/// The tile's 40-bar placeholder of an audio asset without frames.
void tileWaveform(QPainter& p, const QRectF& area, const QString& name);
/// The list row's 14-bar placeholder.
void rowWaveform(QPainter& p, const QRectF& area, const QString& name);
/// Text in a rounded (or capsule, radius < 0) pill with margins; returns its rect.
QRectF pill(QPainter& p, QPointF origin, const QString& text, const QFont& font, const QColor& fg, const QColor& bg,
            double hMargin, double vMargin, double radius);
/// Width of `text` in `font`.
double textWidth(const QFont& font, const QString& text);

/// One line of plain text laid out once and drawn from that layout while its text
/// and font stay: laying a text out again at every paint costs a tile of the
/// browser more than all the rest it draws.
class KeptText {
public:
    /// Keeps `text` in `font` (laid out anew only when either changed).
    KeptText& set(const QString& text, const QFont& font);
    /// Its advance and line height.
    QSizeF size() const { return m_size; }
    /// Draws it centred in `rect`, as drawText with Qt::AlignCenter would.
    void drawCentred(QPainter& p, const QRectF& rect) const;
    /// Draws it with its line's top left corner at `topLeft`.
    void draw(QPainter& p, QPointF topLeft) const;

private:
    QString m_text;
    QFont m_font;
    QStaticText m_laid;
    QSizeF m_size;
    bool m_set = false;
};

/// A kept text in a pill, as pill() draws it.
QRectF pill(QPainter& p, QPointF origin, const KeptText& text, const QColor& fg, const QColor& bg, double hMargin,
            double vMargin, double radius);

} // namespace BrowserPainting

} // namespace oryn
