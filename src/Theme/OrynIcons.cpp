#include "Theme/OrynIcons.h"

#include <QHash>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace oryn {

namespace {

// Symbol names of the design and their Breeze counterparts.
const QHash<QString, QString>& symbolTable()
{
    static const QHash<QString, QString> table{
        {QStringLiteral("cursorarrow"), QStringLiteral("cursor-arrow")},
        {QStringLiteral("scissors"), QStringLiteral("edit-cut")},
        {QStringLiteral("arrow.left.and.right"), QStringLiteral("distribute-horizontal-x")},
        {QStringLiteral("arrow.up.and.down.and.arrow.left.and.right"), QStringLiteral("transform-move")},
        {QStringLiteral("selection.pin.in.out"), QStringLiteral("timeline-insert")},
        {QStringLiteral("divide"), QStringLiteral("view-split-left-right")},
        {QStringLiteral("play.fill"), QStringLiteral("media-playback-start")},
        {QStringLiteral("pause.fill"), QStringLiteral("media-playback-pause")},
        {QStringLiteral("stop.fill"), QStringLiteral("media-playback-stop")},
        {QStringLiteral("backward.fill"), QStringLiteral("media-skip-backward")},
        {QStringLiteral("forward.fill"), QStringLiteral("media-skip-forward")},
        {QStringLiteral("record.circle"), QStringLiteral("media-record")},
        {QStringLiteral("arrow.uturn.backward"), QStringLiteral("edit-undo")},
        {QStringLiteral("arrow.uturn.forward"), QStringLiteral("edit-redo")},
        {QStringLiteral("square.and.arrow.up"), QStringLiteral("document-export")},
        {QStringLiteral("square.and.arrow.down"), QStringLiteral("document-import")},
        {QStringLiteral("bookmark"), QStringLiteral("bookmarks")},
        {QStringLiteral("gearshape"), QStringLiteral("configure")},
        {QStringLiteral("magnifyingglass"), QStringLiteral("search")},
        {QStringLiteral("line.3.horizontal.decrease"), QStringLiteral("view-filter")},
        {QStringLiteral("plus.magnifyingglass"), QStringLiteral("zoom-in")},
        {QStringLiteral("minus.magnifyingglass"), QStringLiteral("zoom-out")},
        {QStringLiteral("books.vertical"), QStringLiteral("view-list-icons")},
        {QStringLiteral("doc"), QStringLiteral("document-new")},
        {QStringLiteral("photo.on.rectangle"), QStringLiteral("insert-image")},
        {QStringLiteral("sparkles"), QStringLiteral("games-hint")},
        {QStringLiteral("folder"), QStringLiteral("folder-open")},
        {QStringLiteral("film.stack"), QStringLiteral("view-calendar-timeline")},
        {QStringLiteral("film"), QStringLiteral("video-x-generic")},
        {QStringLiteral("paintpalette"), QStringLiteral("color-management")},
        {QStringLiteral("speaker.wave.3"), QStringLiteral("audio-volume-high")},
        {QStringLiteral("info.circle"), QStringLiteral("help-about")},
        {QStringLiteral("sparkle"), QStringLiteral("draw-star")},
        {QStringLiteral("waveform"), QStringLiteral("view-media-visualization")},
        {QStringLiteral("waveform.and.magnifyingglass"), QStringLiteral("view-media-visualization")},
        {QStringLiteral("mic"), QStringLiteral("audio-input-microphone")},
        {QStringLiteral("captions.bubble"), QStringLiteral("draw-text")},
        {QStringLiteral("crop"), QStringLiteral("transform-crop")},
        {QStringLiteral("swatchpalette"), QStringLiteral("color-picker")},
        {QStringLiteral("metronome"), QStringLiteral("chronometer")},
        {QStringLiteral("eye.trianglebadge.exclamationmark"), QStringLiteral("view-preview")},
        {QStringLiteral("person.crop.square"), QStringLiteral("im-user")},
        {QStringLiteral("waveform.and.mic"), QStringLiteral("audio-headset")},
        {QStringLiteral("sparkles.rectangle.stack"), QStringLiteral("tools-wizard")},
        {QStringLiteral("magnet"), QStringLiteral("kt-magnet")},
        {QStringLiteral("chevron.left"), QStringLiteral("go-previous")},
        {QStringLiteral("chevron.right"), QStringLiteral("go-next")},
        {QStringLiteral("chevron.down"), QStringLiteral("go-down")},
        {QStringLiteral("chevron.up"), QStringLiteral("go-up")},
        {QStringLiteral("chevron.up.chevron.down"), QStringLiteral("handle-sort")},
        {QStringLiteral("ellipsis"), QStringLiteral("overflow-menu")},
        {QStringLiteral("line.3.horizontal"), QStringLiteral("application-menu")},
        {QStringLiteral("checkmark"), QStringLiteral("dialog-ok-apply")},
        {QStringLiteral("xmark"), QStringLiteral("window-close")},
        {QStringLiteral("exclamationmark.triangle"), QStringLiteral("dialog-warning")},
        {QStringLiteral("exclamationmark.triangle.fill"), QStringLiteral("dialog-warning")},
        {QStringLiteral("shield"), QStringLiteral("security-high")},
        {QStringLiteral("cloud"), QStringLiteral("folder-cloud")},
        {QStringLiteral("lock"), QStringLiteral("lock")},
        {QStringLiteral("eye"), QStringLiteral("view-visible")},
        {QStringLiteral("eye.slash"), QStringLiteral("view-hidden")},
        {QStringLiteral("link"), QStringLiteral("link")},
        {QStringLiteral("person"), QStringLiteral("user")},
        {QStringLiteral("paperplane"), QStringLiteral("document-share")},
        {QStringLiteral("plus"), QStringLiteral("list-add")},
        {QStringLiteral("minus"), QStringLiteral("list-remove")},
        {QStringLiteral("arrow.up.left.and.arrow.down.right"), QStringLiteral("view-fullscreen")},
        {QStringLiteral("square.3.layers.3d"), QStringLiteral("draw-cuboid")},
        {QStringLiteral("textformat"), QStringLiteral("format-text-bold")},
        {QStringLiteral("photo"), QStringLiteral("image-x-generic")},
        {QStringLiteral("music.note"), QStringLiteral("media-album-track")},
        {QStringLiteral("cpu"), QStringLiteral("run-build")},
        {QStringLiteral("mappin"), QStringLiteral("mark-location")},
        {QStringLiteral("diamond"), QStringLiteral("keyframe")},
        {QStringLiteral("diamond.fill"), QStringLiteral("keyframe-add")},
        {QStringLiteral("gauge.with.needle"), QStringLiteral("speedometer")},
        {QStringLiteral("timer"), QStringLiteral("chronometer")},
        {QStringLiteral("clock.badge.fill"), QStringLiteral("clock")},
        {QStringLiteral("clock.badge.checkmark"), QStringLiteral("chronometer-start")},
        {QStringLiteral("arrow.left.and.right.righttriangle.left.righttriangle.right"), QStringLiteral("snap")},
        {QStringLiteral("arrow.down.circle"), QStringLiteral("download")},
        {QStringLiteral("arrow.counterclockwise"), QStringLiteral("edit-reset")},
        {QStringLiteral("arrow.up"), QStringLiteral("arrow-up")},
        {QStringLiteral("arrow.down"), QStringLiteral("arrow-down")},
        {QStringLiteral("xmark.circle.fill"), QStringLiteral("dialog-cancel")},
        {QStringLiteral("checkmark.circle.fill"), QStringLiteral("dialog-ok")},
        {QStringLiteral("info.circle.fill"), QStringLiteral("help-about")},
        {QStringLiteral("waveform.slash"), QStringLiteral("view-media-equalizer")},
        {QStringLiteral("antenna.radiowaves.left.and.right"), QStringLiteral("network-wireless")},
        {QStringLiteral("mic.fill"), QStringLiteral("audio-input-microphone")},
        {QStringLiteral("wand.and.stars"), QStringLiteral("tools-wizard")},
    };
    return table;
}

QIcon themeIcon(const QString& symbolName)
{
    static const bool installed = [] {
        OrynSymbols::installTheme();
        return true;
    }();
    Q_UNUSED(installed);
    const QString name = OrynSymbols::themeName(symbolName);
    return name.isEmpty() ? QIcon() : QIcon::fromTheme(name);
}

// A framed question mark, so a missing symbol is visible in every render.
void paintPlaceholder(QPainter& p, const QRectF& r, const QColor& color)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, std::max(1.0, r.width() / 12));
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const QRectF box = r.adjusted(pen.widthF(), pen.widthF(), -pen.widthF(), -pen.widthF());
    p.drawRoundedRect(box, box.width() / 5, box.width() / 5);
    QFont f = ORYNType::systemFont(std::max(6.0, r.height() * 0.7), ORYNFontWeight::bold);
    p.setFont(f);
    p.drawText(box, Qt::AlignCenter, QStringLiteral("?"));
    p.restore();
}

} // namespace

void OrynSymbols::installTheme()
{
    QStringList paths = QIcon::themeSearchPaths();
    if (!paths.contains(QStringLiteral("/usr/share/icons")))
        paths << QStringLiteral("/usr/share/icons");
    QIcon::setThemeSearchPaths(paths);
    QIcon::setThemeName(QStringLiteral("breeze"));
    QIcon::setFallbackThemeName(QStringLiteral("breeze"));
}

QString OrynSymbols::themeName(const QString& symbolName) { return symbolTable().value(symbolName); }

bool OrynSymbols::isAvailable(const QString& symbolName)
{
    return !themeIcon(symbolName).isNull();
}

QStringList OrynSymbols::tableSymbols() { return symbolTable().keys(); }

QPixmap OrynSymbols::pixmap(const QString& symbolName, double size, const QColor& color, qreal dpr)
{
    // Symbols scale with their font: the glyph box is about 1.2 × the point size.
    const int box = std::max(1, static_cast<int>(std::ceil(size * 1.2)));
    QPixmap out(QSize(box, box) * dpr);
    out.setDevicePixelRatio(dpr);
    out.fill(Qt::transparent);
    QPainter p(&out);
    const QIcon icon = themeIcon(symbolName);
    if (icon.isNull()) {
        paintPlaceholder(p, QRectF(0, 0, box, box), color);
        return out;
    }
    const QPixmap src = icon.pixmap(QSize(box, box), dpr);
    p.drawPixmap(QRect(0, 0, box, box), src);
    // The theme's glyphs are monochrome: recolour them to the requested colour.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(QRect(0, 0, box, box), color);
    return out;
}

void OrynSymbols::paint(QPainter& painter, const QRectF& rect, const QString& symbolName, double size,
                        const QColor& color)
{
    const QPixmap pm = pixmap(symbolName, size, color, painter.device() ? painter.device()->devicePixelRatioF() : 1.0);
    const QSizeF s = QSizeF(pm.size()) / pm.devicePixelRatio();
    painter.drawPixmap(QRectF(rect.center() - QPointF(s.width() / 2, s.height() / 2), s), pm, QRectF(pm.rect()));
}

QPixmap orynIcon(OrynIcon icon, double size, const QColor& color, qreal dpr)
{
    return OrynSymbols::pixmap(sfSymbolName(icon), size, color, dpr);
}

SymbolView::SymbolView(const QString& symbolName, double size, const QColor& color, QWidget* parent)
    : QWidget(parent)
    , m_symbol(symbolName)
    , m_size(size)
    , m_color(color)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SymbolView::setSymbol(const QString& symbolName)
{
    if (m_symbol == symbolName)
        return;
    m_symbol = symbolName;
    update();
}

void SymbolView::setColor(const QColor& color)
{
    if (m_color == color)
        return;
    m_color = color;
    update();
}

void SymbolView::setRotation(double degrees)
{
    m_rotation = degrees;
    update();
}

QSize SymbolView::sizeHint() const
{
    const int box = static_cast<int>(std::ceil(m_size * 1.2));
    return {box, box};
}

void SymbolView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_rotation != 0) {
        p.translate(rect().center());
        p.rotate(m_rotation);
        p.translate(-rect().center());
    }
    OrynSymbols::paint(p, rect(), m_symbol, m_size, m_color);
}

} // namespace oryn
