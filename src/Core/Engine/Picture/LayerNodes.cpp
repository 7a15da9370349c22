#include "Core/Engine/Picture/LayerNodes.h"

#include "Core/Engine/Picture/EffectNodeRegistry.h"
#include "Core/Engine/Picture/WorkingFrame.h"
#include "Core/Models/Effect.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPolygonF>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace oryn::LayerNodes {

namespace {

// A placement that moves every source pixel onto one frame pixel: a whole-pixel
// translation, nothing scaled, turned or warped.
bool isPixelExact(const QTransform& t)
{
    return t.type() <= QTransform::TxTranslate && t.dx() == std::round(t.dx()) && t.dy() == std::round(t.dy());
}

} // namespace

void drawPlaced(QImage& canvas, const QImage& picture, const ClipPlacement& placement)
{
    if (picture.isNull() || canvas.isNull() || !placement.isVisible())
        return;
    QPainter painter(&canvas);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setOpacity(std::clamp(placement.opacity, 0.0, 1.0));
    const bool exact = isPixelExact(placement.toFrame);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !exact);
    painter.setRenderHint(QPainter::Antialiasing, !exact);
    painter.setTransform(placement.toFrame);
    painter.drawImage(placement.sourceRect, picture, placement.sourceRect);
}

QImage crossDissolve(const QImage& from, const QImage& to, double progress)
{
    const double p = std::isfinite(progress) ? std::clamp(progress, 0.0, 1.0) : 0.0;
    if (p <= 0.0 || to.isNull())
        return from;
    if (p >= 1.0 || from.isNull())
        return to;
    const QImage a = WorkingFrame::fromPicture(from);
    const QImage b = WorkingFrame::fromPicture(to).size() == a.size() ? WorkingFrame::fromPicture(to)
                                                                      : WorkingFrame::fromPicture(to).scaled(a.size());
    QImage out(a.size(), WorkingFrame::kFormat);
    const quint32 w = quint32(std::lround(p * 65536.0)); // weight of `to`, 16.16
    for (int y = 0; y < a.height(); ++y) {
        const auto* pa = reinterpret_cast<const quint16*>(a.constScanLine(y));
        const auto* pb = reinterpret_cast<const quint16*>(b.constScanLine(y));
        auto* po = reinterpret_cast<quint16*>(out.scanLine(y));
        for (int i = 0; i < a.width() * 4; ++i) {
            const qint64 d = qint64(pb[i]) - qint64(pa[i]);
            po[i] = quint16(qint64(pa[i]) + ((d * qint64(w) + 32768) >> 16));
        }
    }
    return out;
}

QImage solid(QSize size, const QColor& colour)
{
    QImage image(size, WorkingFrame::kFormat);
    image.fill(colour);
    return image;
}

QImage gradient(QSize size, const QColor& top, const QColor& bottom)
{
    QImage image(size, WorkingFrame::kFormat);
    QPainter painter(&image);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(image.rect(), g);
    return image;
}

QImage testPattern(QSize size)
{
    static const QColor bars[] = {QColor(191, 191, 191), QColor(191, 191, 0), QColor(0, 191, 191), QColor(0, 191, 0),
                                  QColor(191, 0, 191),   QColor(191, 0, 0),   QColor(0, 0, 191)};
    QImage image(size, WorkingFrame::kFormat);
    QPainter painter(&image);
    for (int i = 0; i < 7; ++i) {
        const int x0 = size.width() * i / 7;
        const int x1 = size.width() * (i + 1) / 7;
        painter.fillRect(QRect(x0, 0, x1 - x0, size.height()), bars[i]);
    }
    return image;
}

namespace {

// A title laid out as the text node draws it.
struct LaidTitle {
    std::vector<std::unique_ptr<QTextLayout>> layouts;
    QPointF origin;
    QColor colour;
};

std::optional<LaidTitle> layTitle(const QString& text, const TitleStyle& style, const NodeContext& context)
{
    // Fonts need the GUI application; a program without one (a headless check) draws no text.
    if (text.isEmpty() || context.frameSize.isEmpty() || !qGuiApp)
        return std::nullopt;
    QFont font(style.fontName);
    // Sizes are given for a 1080-line picture and scale with the frame's height, as
    // burn-ins do, so a title looks the same in a proxy, a preview and a 4K export.
    const double pixels = std::clamp(style.fontSize, 1.0, 2000.0) * context.frameSize.height() / 1080.0;
    font.setPixelSize(std::max(1, int(std::lround(pixels))));
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setUnderline(style.underline);
    font.setStrikeOut(style.strikethrough);
    const QString shown = style.allCaps ? text.toUpper() : text;
    QTextOption option;
    option.setAlignment(style.alignment == QLatin1String("left")        ? Qt::AlignLeft
                            : style.alignment == QLatin1String("right") ? Qt::AlignRight
                                                                        : Qt::AlignHCenter);
    const QStringList lines = shown.split(QLatin1Char('\n'));
    const double width = context.frameSize.width();
    LaidTitle laid;
    double height = 0;
    for (const QString& line : lines) {
        auto layout = std::make_unique<QTextLayout>(line, font);
        layout->setTextOption(option);
        layout->beginLayout();
        for (QTextLine l = layout->createLine(); l.isValid(); l = layout->createLine()) {
            l.setLineWidth(width);
            l.setPosition(QPointF(0, height));
            height += l.height();
        }
        layout->endLayout();
        laid.layouts.push_back(std::move(layout));
    }
    const QPointF centre(width * std::clamp(style.posX, -1.0, 2.0),
                         context.frameSize.height() * std::clamp(style.posY, -1.0, 2.0));
    laid.colour = QColor(style.colorHex);
    if (!laid.colour.isValid())
        laid.colour = Qt::white;
    laid.origin = QPointF(centre.x() - width / 2, centre.y() - height / 2);
    return laid;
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

QImage missingMedia(QSize size, const QString& name)
{
    QImage image = solid(size, QColor(60, 12, 16));
    if (!qGuiApp)
        return image;
    QPainter painter(&image);
    QFont font;
    font.setPixelSize(std::max(8, size.height() / 18));
    painter.setFont(font);
    painter.setPen(QColor(240, 220, 220));
    painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter | Qt::TextWordWrap,
                     QStringLiteral("Missing media\n%1").arg(name));
    return image;
}

QImage applyEffects(const QImage& picture, const QList<Effect>& effects, bool decoded, const NodeContext& context,
                    const EffectNodeRegistry& registry)
{
    QImage out = picture;
    std::set<const EffectNode*> drawn;
    for (const Effect& effect : effects) {
        if (!effect.enabled)
            continue;
        const EffectNode* node = registry.find(effect.type);
        if (!node || node->role != EffectNode::Role::effect || !node->kernel || node->onDecodedPicture != decoded
            || (node->firstOnly && !drawn.insert(node).second))
            continue;
        out = node->kernel({out}, registry.sample(effect, context.clipFrame), context);
    }
    return out;
}

} // namespace oryn::LayerNodes
