#include "Theme/OrynIcons.h"

#include "Core/Style/SymbolTable.h"
#include "Platform/Foundation/JobRegistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QIcon>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QSet>
#include <QStringList>
#include <QSvgRenderer>

#include <cmath>
#include <memory>

namespace oryn {

namespace {

// Renders an SVG glyph into a square of `pixels`, keeping its aspect, centred.
QImage renderGlyph(QSvgRenderer& svg, int pixels)
{
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSizeF size = svg.viewBoxF().size();
    if (size.isEmpty())
        size = QSizeF(svg.defaultSize());
    size.scale(pixels, pixels, Qt::KeepAspectRatio);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    svg.render(&p, QRectF(QPointF((pixels - size.width()) / 2, (pixels - size.height()) / 2), size));
    return image;
}

// A kept glyph drawing is drawn under this lock: one renderer draws for one caller
// at a time, whichever thread asks.
QMutex& drawingLock()
{
    static QMutex mutex;
    return mutex;
}

QByteArray glyphBytes(const QString& file);

// Glyph drawings parsed once per process, whichever size or colour they are then
// drawn at. Never destroyed: the renderers outlive every caller, up to the end.
QMutex& parsedLock()
{
    static QMutex mutex;
    return mutex;
}

QHash<QString, QSvgRenderer*>& parsedGlyphs()
{
    static auto* parsed = new QHash<QString, QSvgRenderer*>;
    return *parsed;
}

// Keeps `svg` as the parsed drawing of `file` (the first one kept wins) and returns
// the kept one. Renderers made on a worker belong to the GUI thread from then on.
QSvgRenderer* keepParsed(const QString& file, std::unique_ptr<QSvgRenderer> svg)
{
    if (svg && !svg->isValid())
        svg.reset();
    if (svg)
        if (QCoreApplication* app = QCoreApplication::instance())
            svg->moveToThread(app->thread());
    const QMutexLocker lock(&parsedLock());
    if (const auto it = parsedGlyphs().constFind(file); it != parsedGlyphs().cend())
        return *it;
    QSvgRenderer* kept = svg.release();
    parsedGlyphs().insert(file, kept);
    return kept;
}

// The parsed drawing of a chosen glyph file, or null when it is not a drawing: the
// warm-up worker keeps the one it parsed while choosing, and a file it has not
// reached yet is parsed here once, outside the lock. Draw it only with
// drawingLock() held.
QSvgRenderer* parsedGlyph(const QString& file)
{
    {
        const QMutexLocker lock(&parsedLock());
        if (const auto it = parsedGlyphs().constFind(file); it != parsedGlyphs().cend())
            return *it;
    }
    return keepParsed(file, std::make_unique<QSvgRenderer>(glyphBytes(file)));
}

// Files found to be full-colour artwork (or not a drawing), never used.
QSet<QString>& rejectedGlyphs()
{
    static auto* rejected = new QSet<QString>;
    return *rejected;
}

bool isRejected(const QString& file)
{
    const QMutexLocker lock(&parsedLock());
    return rejectedGlyphs().contains(file);
}

void reject(const QString& file)
{
    const QMutexLocker lock(&parsedLock());
    rejectedGlyphs().insert(file);
}

// A glyph drawn in one colour (shades of it through opacity allowed). Full-colour artwork
// would turn into a featureless silhouette when recoloured, so it is never used.
bool isMonochrome(QSvgRenderer& svg)
{
    if (!svg.isValid())
        return false;
    const QImage image = renderGlyph(svg, 32).convertToFormat(QImage::Format_ARGB32);
    std::optional<QRgb> ink;
    int painted = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb px = image.pixel(x, y);
            if (qAlpha(px) < 200)
                continue;
            ++painted;
            if (!ink) {
                ink = px;
                continue;
            }
            if (std::abs(qRed(px) - qRed(*ink)) + std::abs(qGreen(px) - qGreen(*ink))
                    + std::abs(qBlue(px) - qBlue(*ink))
                > 60)
                return false;
        }
    }
    return painted > 0;
}

// Breeze draws its small sizes as one-colour line art on a pixel grid; the larger sizes
// of places, devices and file types are full-colour pictures.
const QStringList& glyphContexts()
{
    static const QStringList contexts{
        QStringLiteral("actions"), QStringLiteral("places"),     QStringLiteral("status"),
        QStringLiteral("devices"), QStringLiteral("mimetypes"),  QStringLiteral("emblems"),
        QStringLiteral("apps"),    QStringLiteral("categories"), QStringLiteral("preferences")};
    return contexts;
}

// The first one-colour drawing of `themeName` under the theme folders `roots`,
// preferring `gridSize`: some file lookups and a small drawing of each candidate.
QString searchGlyph(const QStringList& roots, const QString& themeName, int gridSize)
{
    const QString sizes[2] = {QString::number(gridSize), QString::number(gridSize == 16 ? 22 : 16)};
    for (const QString& root : roots)
        for (const QString& size : sizes)
            for (const QString& context : glyphContexts()) {
                const QString file = QStringLiteral("%1/breeze/%2/%3/%4.svg").arg(root, context, size, themeName);
                if (!QFileInfo::exists(file) || isRejected(file))
                    continue;
                {
                    const QMutexLocker lock(&parsedLock());
                    if (parsedGlyphs().contains(file))
                        return file;
                }
                // Only the chosen file's drawing is kept; a rejected one is only noted,
                // so neither the worker nor the GUI thread parses it again.
                auto svg = std::make_unique<QSvgRenderer>(file);
                if (isMonochrome(*svg)) {
                    keepParsed(file, std::move(svg));
                    return file;
                }
                reject(file);
            }
    return {};
}

// The search runs outside the lock, so that a lookup of one symbol never waits
// for the search of another (the warm-up's, on its worker).
QString findGlyph(const QStringList& roots, const QString& themeName, int gridSize)
{
    static QMutex mutex;
    static QHash<QString, QString> cache;
    const QString key = themeName + u'@' + QString::number(gridSize);
    {
        const QMutexLocker lock(&mutex);
        if (const auto it = cache.constFind(key); it != cache.cend())
            return *it;
    }
    const QString found = searchGlyph(roots, themeName, gridSize);
    const QMutexLocker lock(&mutex);
    cache.insert(key, found);
    return found;
}

// A glyph file's bytes, read once per process.
QByteArray glyphBytes(const QString& file)
{
    static QMutex mutex;
    static QHash<QString, QByteArray> sources;
    const QMutexLocker lock(&mutex);
    auto source = sources.constFind(file);
    if (source == sources.cend()) {
        QFile in(file);
        source = sources.insert(file, in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray());
    }
    return *source;
}

// A glyph file drawn at `pixels`, in its own colours. The file is read and parsed
// once per process and each size drawn once: a new colour is then recoloured from
// memory, and a new size (another symbol size, a 2x screen) drawn from the parsed
// drawing, never read or parsed again.
QImage glyphImage(const QString& file, int pixels)
{
    static QMutex mutex;
    static QHash<QString, QImage> drawn;
    const QString key = file + u'@' + QString::number(pixels);
    {
        const QMutexLocker lock(&mutex);
        if (const auto it = drawn.constFind(key); it != drawn.cend())
            return *it;
    }
    QImage image;
    if (QSvgRenderer* svg = parsedGlyph(file)) {
        const QMutexLocker lock(&drawingLock());
        image = renderGlyph(*svg, pixels);
    }
    const QMutexLocker lock(&mutex);
    drawn.insert(key, image);
    return image;
}

// The 16-point drawings suit small boxes; from 20 points up the 22-point ones have
// the detail.
int gridFor(int box)
{
    return box < 20 ? 16 : 22;
}

// Finding a symbol's drawing reads theme folders and draws each candidate once
// to see it is one-colour: milliseconds per symbol, which the first paint of a
// screen with dozens of symbols would otherwise spend on the GUI thread. So the
// first lookup starts a worker that finds and reads every symbol of the table
// ahead of use; a symbol asked for before the worker reached it is found by
// whoever asks first, and kept for the other.
void warmGlyphs(const QStringList& roots)
{
    const QStringList names = SymbolTable::shared().themeNames();
    JobRegistry::serial(QStringLiteral("oryn.symbols.warm")).start([roots, names](JobContext& job) {
        for (const QString& name : names)
            for (const int grid : {16, 22}) {
                if (job.isCancelled())
                    return;
                if (const QString file = findGlyph(roots, name, grid); !file.isEmpty())
                    glyphBytes(file);
            }
    });
}

QString glyphFile(const QString& symbolName, int box)
{
    static const bool installed = [] {
        OrynSymbols::installTheme();
        warmGlyphs(QIcon::themeSearchPaths());
        return true;
    }();
    Q_UNUSED(installed);
    const QString name = OrynSymbols::themeName(symbolName);
    return name.isEmpty() ? QString() : findGlyph(QIcon::themeSearchPaths(), name, gridFor(box));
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

QString OrynSymbols::themeName(const QString& symbolName)
{
    return SymbolTable::shared().themeName(symbolName);
}

bool OrynSymbols::isAvailable(const QString& symbolName)
{
    return !glyphFile(symbolName, 16).isEmpty() && !glyphFile(symbolName, 22).isEmpty();
}

QString OrynSymbols::glyphSource(const QString& symbolName, double size)
{
    return glyphFile(symbolName, static_cast<int>(std::ceil(size * 1.2)));
}

QStringList OrynSymbols::tableSymbols()
{
    return SymbolTable::shared().symbols();
}

QPixmap OrynSymbols::pixmap(const QString& symbolName, double size, const QColor& color, qreal dpr)
{
    // Every paint asks for its symbols again: keep the drawn ones, so the glyph file is
    // read and parsed once, not on each paint of the GUI thread.
    const QString key = QStringLiteral("oryn.symbol|%1|%2|%3|%4")
                            .arg(symbolName)
                            .arg(size)
                            .arg(color.rgba(), 8, 16, QLatin1Char('0'))
                            .arg(dpr);
    QPixmap cached;
    if (QPixmapCache::find(key, &cached))
        return cached;
    cached = drawSymbol(symbolName, size, color, dpr);
    QPixmapCache::insert(key, cached);
    return cached;
}

QPixmap OrynSymbols::drawSymbol(const QString& symbolName, double size, const QColor& color, qreal dpr)
{
    // Symbols scale with their font: the glyph box is about 1.2 × the point size.
    const int box = std::max(1, static_cast<int>(std::ceil(size * 1.2)));
    QPixmap out(QSize(box, box) * dpr);
    out.setDevicePixelRatio(dpr);
    out.fill(Qt::transparent);
    const QString file = glyphFile(symbolName, box);
    // Drawn at the device pixel size from the vector source, so 2x stays sharp.
    QImage glyph = file.isEmpty() ? QImage() : glyphImage(file, out.width());
    if (glyph.isNull()) {
        QPainter p(&out);
        paintPlaceholder(p, QRectF(0, 0, box, box), color);
        return out;
    }
    {
        // The glyphs are one-colour drawings: recolour them to the requested colour.
        QPainter p(&glyph);
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(glyph.rect(), color);
    }
    out = QPixmap::fromImage(glyph);
    out.setDevicePixelRatio(dpr);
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
