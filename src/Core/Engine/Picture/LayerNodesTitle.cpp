// The text node of the layer nodes (see LayerNodes.h): a title's static look.

#include "Core/Engine/Picture/LayerNodes.h"

#include "Core/Engine/Picture/TitleFonts.h"
#include "Core/Engine/Picture/TransitionPixels.h"
#include "Core/Engine/Picture/WorkingFrame.h"
#include "Core/Models/HexColor.h"

#include <QFont>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace oryn::LayerNodes {

namespace {

/// Longer texts are cut here: what the frame can show is far less, and laying out
/// more would only cost time.
constexpr qsizetype kMaxTitleCharacters = 10000;

double finiteOr(double value, double fallback)
{
    return std::isfinite(value) ? value : fallback;
}

// A title laid out as the text node draws it. Every length is in frame pixels.
struct LaidTitle {
    std::vector<std::unique_ptr<QTextLayout>> layouts;
    QPointF origin;
    QColor colour;
    double pixelSize = 0;
    double scale = 1;
    /// The inked lines' box, in frame pixels.
    QRectF textBox;
};

std::optional<LaidTitle> layTitle(const QString& text, const TitleStyle& style, const NodeContext& context)
{
    // Fonts need the GUI application; a program without one (a headless check) draws no text.
    if (text.isEmpty() || context.frameSize.isEmpty() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return std::nullopt;
    LaidTitle laid;
    // Sizes, offsets and spacing are project pixels; a preview smaller than the
    // project draws them smaller, so the title covers the same part of the frame
    // in the viewer and in the movie. Without a project size, a 1080-line one.
    laid.scale = context.projectSize.height() > 0 ? double(context.frameSize.height()) / context.projectSize.height()
                                                  : double(context.frameSize.height()) / 1080.0;
    laid.pixelSize = std::clamp(finiteOr(style.fontSize, 72), 1.0, 2000.0) * laid.scale;
    QFont font(TitleFonts::resolvedFamily(style.fontName));
    font.setPixelSize(std::max(1, int(std::lround(laid.pixelSize))));
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setUnderline(style.underline);
    font.setStrikeOut(style.strikethrough);
    const double tracking = std::clamp(finiteOr(style.tracking, 0), -1000.0, 1000.0);
    if (tracking != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, laid.pixelSize * tracking / 1000.0);
    QString shown = style.allCaps ? text.toUpper() : text;
    if (shown.size() > kMaxTitleCharacters)
        shown.truncate(kMaxTitleCharacters);
    QTextOption option;
    option.setAlignment(style.alignment == QLatin1String("left")        ? Qt::AlignLeft
                            : style.alignment == QLatin1String("right") ? Qt::AlignRight
                                                                        : Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    const double gap = std::clamp(finiteOr(style.lineSpacing, 0), -1000.0, 1000.0) * laid.scale;
    const QStringList lines = shown.split(QLatin1Char('\n'));
    const double width = context.frameSize.width();
    const double frameHeight = context.frameSize.height();
    double height = 0;
    bool first = true;
    for (const QString& line : lines) {
        auto layout = std::make_unique<QTextLayout>(line, font);
        layout->setTextOption(option);
        layout->beginLayout();
        for (QTextLine l = layout->createLine(); l.isValid(); l = layout->createLine()) {
            if (!first)
                height += gap;
            first = false;
            l.setLineWidth(width);
            l.setPosition(QPointF(0, height));
            height += l.height();
            // Lines far below the frame are never seen, whatever the position.
            if (height > 4 * frameHeight)
                break;
        }
        layout->endLayout();
        laid.layouts.push_back(std::move(layout));
        if (height > 4 * frameHeight)
            break;
    }
    const QPointF centre(width * std::clamp(finiteOr(style.posX, 0.5), -1.0, 2.0),
                         frameHeight * std::clamp(finiteOr(style.posY, 0.8), -1.0, 2.0));
    const double baseline = std::clamp(finiteOr(style.baselineShift, 0), -1000.0, 1000.0) * laid.scale;
    laid.colour = HexColor::colorFromHex(style.colorHex);
    laid.origin = QPointF(centre.x() - width / 2, centre.y() - height / 2 - baseline);
    for (const auto& layout : laid.layouts) {
        for (int n = 0; n < layout->lineCount(); ++n) {
            const QRectF r = layout->lineAt(n).naturalTextRect();
            if (r.width() > 0)
                laid.textBox = laid.textBox.united(r.translated(laid.origin));
        }
    }
    return laid;
}

// The glyph outlines of the laid title, placed in the frame.
QPainterPath glyphPath(const LaidTitle& laid)
{
    QPainterPath path;
    for (const auto& layout : laid.layouts) {
        for (const QGlyphRun& run : layout->glyphRuns()) {
            const QRawFont raw = run.rawFont();
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i)
                path.addPath(raw.pathForGlyph(glyphs[i]).translated(laid.origin + positions[i]));
        }
    }
    return path;
}

QPen outlinePen(const TitleStyle& style, double scale, const QColor& colour)
{
    // Centred on the glyph edge, so half of it lies outside: the outline's width.
    const double width = 2 * std::clamp(finiteOr(style.outlineWidth, 0), 0.0, 200.0) * scale;
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

bool hasOutline(const TitleStyle& style)
{
    return style.outlineEnabled && finiteOr(style.outlineWidth, 0) > 0;
}

// The title's ink (outline and text) in one colour, on a transparent picture of
// `box` (frame pixels).
QImage inkIn(const LaidTitle& laid, const TitleStyle& style, const QPainterPath& outline, const QRect& box,
             const QColor& colour)
{
    // The working format: the blur works on its 16-bit channels.
    QImage piece = WorkingFrame::transparent(box.size());
    QPainter p(&piece);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.translate(-box.topLeft());
    if (hasOutline(style))
        p.strokePath(outline, outlinePen(style, laid.scale, colour));
    p.setPen(colour);
    for (const auto& layout : laid.layouts)
        layout->draw(&p, laid.origin);
    return piece;
}

void drawPlate(QPainter& painter, const LaidTitle& laid, const TitleStyle& style, QSize frame)
{
    if (style.backgroundStyle == u"none" || laid.textBox.isEmpty())
        return;
    const double opacity = std::clamp(finiteOr(style.backgroundOpacity, 0.5), 0.0, 1.0);
    if (opacity <= 0)
        return;
    const double em = laid.pixelSize;
    const QRectF plate = laid.textBox.adjusted(-0.3 * em, -0.12 * em, 0.3 * em, 0.12 * em);
    const QColor black(0, 0, 0, int(std::lround(opacity * 255)));
    if (style.backgroundStyle == u"blur") {
        // A soft-edged plate: drawn sharp on its own picture, then blurred.
        const int pad = int(std::ceil(0.4 * em));
        const QRect box = plate.toAlignedRect().adjusted(-pad, -pad, pad, pad).intersected(QRect(QPoint(), frame));
        if (box.isEmpty())
            return;
        QImage piece = WorkingFrame::transparent(box.size());
        {
            QPainter p(&piece);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(black);
            p.drawRoundedRect(plate.translated(-box.topLeft()), 0.15 * em, 0.15 * em);
        }
        painter.drawImage(box.topLeft(), TransitionPixels::blur(piece, 0.2 * em));
        return;
    }
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(black);
    painter.drawRoundedRect(plate, 0.1 * em, 0.1 * em);
    painter.restore();
}

} // namespace

QImage title(const QString& text, const TitleStyle& style, const NodeContext& context)
{
    QImage image = WorkingFrame::transparent(context.frameSize);
    const std::optional<LaidTitle> laid = layTitle(text, style, context);
    if (!laid)
        return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    drawPlate(painter, *laid, style, context.frameSize);
    const QPainterPath outline = hasOutline(style) ? glyphPath(*laid) : QPainterPath();
    const double shadowOpacity = std::clamp(finiteOr(style.shadowOpacity, 0.75), 0.0, 1.0);
    if (style.shadowEnabled && shadowOpacity > 0 && !laid->textBox.isEmpty()) {
        const double blur = std::clamp(finiteOr(style.shadowBlur, 0), 0.0, 200.0) * laid->scale;
        const double angle = finiteOr(style.shadowAngle, 315) * M_PI / 180.0;
        const double distance = std::clamp(finiteOr(style.shadowDistance, 0), -2000.0, 2000.0) * laid->scale;
        const QPointF offset(distance * std::cos(angle), -distance * std::sin(angle));
        // Only the part of the frame the shadow can reach is drawn and blurred.
        const double reach = outlinePen(style, laid->scale, Qt::black).widthF() + 3 * blur + 2;
        const QRect box = laid->textBox.adjusted(-reach, -reach, reach, reach)
                              .toAlignedRect()
                              .intersected(QRect(QPoint(), context.frameSize).translated(-offset.toPoint()));
        if (!box.isEmpty()) {
            QImage shadow = inkIn(*laid, style, outline, box, HexColor::colorFromHex(style.shadowColor));
            if (blur > 0)
                shadow = TransitionPixels::blur(shadow, blur);
            painter.save();
            painter.setOpacity(shadowOpacity);
            painter.drawImage(QPointF(box.topLeft()) + offset, shadow);
            painter.restore();
        }
    }
    if (hasOutline(style))
        painter.strokePath(outline, outlinePen(style, laid->scale, HexColor::colorFromHex(style.outlineColor)));
    painter.setPen(laid->colour);
    for (const auto& layout : laid->layouts)
        layout->draw(&painter, laid->origin);
    return image;
}

QList<QRectF> titleUnits(const QString& text, const TitleStyle& style, const NodeContext& context, TitleUnitKind kind,
                         qsizetype limit)
{
    QList<QRectF> units;
    const std::optional<LaidTitle> laid = layTitle(text, style, context);
    if (!laid)
        return units;
    for (const auto& layout : laid->layouts) {
        const QString& line = layout->text();
        for (int n = 0; n < layout->lineCount(); ++n) {
            const QTextLine l = layout->lineAt(n);
            const QPointF at = laid->origin + QPointF(0, l.y());
            if (kind == TitleUnitKind::line) {
                const QRectF r = l.naturalTextRect();
                if (r.width() > 0)
                    units.append(r.translated(laid->origin));
                continue;
            }
            const int end = l.textStart() + l.textLength();
            for (int i = l.textStart(); i < end && units.size() < limit; ++i) {
                if (line.at(i).isSpace())
                    continue;
                int j = i + 1;
                if (kind == TitleUnitKind::word)
                    while (j < end && !line.at(j).isSpace())
                        ++j;
                const double x0 = l.cursorToX(i), x1 = l.cursorToX(j);
                units.append(QRectF(at.x() + std::min(x0, x1), at.y(), std::abs(x1 - x0), l.height()));
                i = j - 1;
            }
            if (units.size() >= limit)
                return units;
        }
    }
    return units;
}

} // namespace oryn::LayerNodes
