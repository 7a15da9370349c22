#include "Platform/Media/SubtitleRenderer.h"

#include "Platform/Foundation/CountText.h"
#include "Platform/Media/SubtitleScript.h"

#include <QHash>
#include <QLoggingCategory>
#include <QPainter>
#include <QPainterPath>

#include <ass/ass.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <limits>
#include <list>
#include <mutex>
#include <numeric>

namespace oryn {

namespace {

Q_LOGGING_CATEGORY(lcSubtitles, "oryn.subtitles")

// What is kept between frames is bounded however many cues a programme holds:
// cue pictures by bytes and by count (a cue is drawn again while it shows, or when
// the playhead comes back to it), the cues' libass tracks by count, and each
// renderer's glyph and bitmap caches by libass's own limits.
constexpr qsizetype kMaxCachedBytes = qsizetype(96) << 20;
constexpr int kMaxCachedPieces = 64;
constexpr int kMaxCachedTracks = 32;
constexpr int kMaxCachedGlyphs = 2000;
constexpr int kMaxCachedBitmapMegabytes = 16;
constexpr int kMaxRenderers = 3;
// The stacked places of cues found so far, kept up to a bound (found again from
// the cues when dropped).
constexpr qsizetype kMaxKeptPlaces = 65536;
constexpr qsizetype kMaxWalks = 8;

void libassMessage(int level, const char* format, va_list args, void*)
{
    // Levels 0-2 are errors and warnings (a glyph no font has, a broken font file).
    if (level > 2)
        return;
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    qCInfo(lcSubtitles).noquote() << "libass:" << text;
}

struct CueTracks {
    ASS_Track* boxes = nullptr;
    ASS_Track* text = nullptr;
};

/// One cue drawn at one size: where it lies in the frame.
struct Piece {
    QImage image;
    QPoint at;
};

struct PieceKey {
    qsizetype cue = 0;
    QSize size;
    bool operator==(const PieceKey&) const = default;
};

size_t qHash(const PieceKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.cue, key.size.width(), key.size.height());
}

QRgb colorOf(const ASS_Image& image)
{
    const quint32 c = image.color;
    return qRgba(int(c >> 24), int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), 255 - int(c & 0xFF));
}

QRect rectOf(const ASS_Image& image)
{
    return QRect(image.dst_x, image.dst_y, image.w, image.h);
}

/// The box a box bitmap covers: libass pads its bitmaps, so the box is where the
/// coverage is at least half.
QRect coveredRect(const ASS_Image& image)
{
    int left = image.w, right = -1, top = image.h, bottom = -1;
    for (int y = 0; y < image.h; ++y) {
        const unsigned char* row = image.bitmap + y * image.stride;
        for (int x = 0; x < image.w; ++x) {
            if (row[x] >= 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < left)
        return {};
    return QRect(image.dst_x + left, image.dst_y + top, right - left + 1, bottom - top + 1);
}

/// Blends one libass bitmap (coverage × the image's colour) into a premultiplied
/// picture whose top-left lies at `origin` in the frame.
void blend(QImage& target, QPoint origin, const ASS_Image& image)
{
    const QRgb color = colorOf(image);
    const int alpha = qAlpha(color);
    if (alpha == 0)
        return;
    const QRect area = rectOf(image).translated(-origin).intersected(target.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const unsigned char* src = image.bitmap + (y + origin.y() - image.dst_y) * image.stride;
        QRgb* dst = reinterpret_cast<QRgb*>(target.scanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            const int k = src[x + origin.x() - image.dst_x] * alpha / 255;
            if (k == 0)
                continue;
            const QRgb p = dst[x];
            const int keep = 255 - k;
            dst[x] = qRgba((qRed(color) * k + qRed(p) * keep + 127) / 255,
                           (qGreen(color) * k + qGreen(p) * keep + 127) / 255,
                           (qBlue(color) * k + qBlue(p) * keep + 127) / 255, k + (qAlpha(p) * keep + 127) / 255);
        }
    }
}

/// The part of `text` that is drawn: all of it up to the cap, else its first
/// characters up to the cap, cut at a space or line break near the cap where there
/// is one (never inside a surrogate pair) and marked with an ellipsis. libass lays
/// out every glyph of a cue, even the lines that fall off the picture, so a cue of
/// megabytes would take minutes to draw.
QString drawnText(const QString& text)
{
    constexpr qsizetype kMost = SubtitleRenderer::kMaxDrawnCharacters - 1; // the ellipsis is one
    if (text.size() <= SubtitleRenderer::kMaxDrawnCharacters)
        return text;
    qsizetype cut = kMost;
    for (qsizetype i = kMost; i > kMost - 200; --i) {
        if (text[i].isSpace()) {
            cut = i;
            break;
        }
    }
    if (cut == kMost && text[cut - 1].isHighSurrogate())
        --cut;
    return text.left(cut) + QChar(0x2026);
}

} // namespace

struct SubtitleRenderer::State {
    QList<SubtitleCue> cues;
    // For stacking: the cues in order of their start (then of the list), where the
    // run of cues that overlap one another begins for each, and which cues stand
    // at a point of their own or hang from the top.
    QList<qsizetype> byStart;
    QList<qsizetype> rankOf;
    QList<qsizetype> runStart;
    QList<bool> positioned;
    QList<bool> hangs;
    QHash<PieceKey, QRect> restRects;
    QHash<PieceKey, int> lifts;
    /// A cue standing in the frame until `endMs`, where stacking put it.
    struct Standing {
        qint64 endMs;
        QRect rect;
    };
    /// How far the stacking of a run has gone at one frame size.
    struct Walk {
        qsizetype next = 0;
        QList<Standing> standing;
    };
    QHash<quint64, Walk> walks;

    std::mutex lock;
    ASS_Library* library = nullptr;
    std::list<std::pair<QSize, ASS_Renderer*>> renderers; // most recent first
    QHash<quint64, CueTracks> tracks; // by cue and horizontal resolution
    std::list<quint64> trackOrder; // most recent first
    QHash<PieceKey, Piece> pieces;
    std::list<PieceKey> pieceOrder; // most recent first
    qsizetype pieceBytes = 0;

    ~State()
    {
        for (const CueTracks& t : tracks) {
            if (t.boxes)
                ass_free_track(t.boxes);
            if (t.text)
                ass_free_track(t.text);
        }
        for (auto& [size, renderer] : renderers)
            ass_renderer_done(renderer);
        if (library)
            ass_library_done(library);
    }

    ASS_Renderer* rendererFor(QSize size)
    {
        if (!library) {
            library = ass_library_init();
            if (!library)
                return nullptr;
            ass_set_message_cb(library, libassMessage, nullptr);
        }
        for (auto it = renderers.begin(); it != renderers.end(); ++it) {
            if (it->first == size) {
                renderers.splice(renderers.begin(), renderers, it);
                return it->second;
            }
        }
        ASS_Renderer* renderer = ass_renderer_init(library);
        if (!renderer)
            return nullptr;
        ass_set_frame_size(renderer, size.width(), size.height());
        // Missing families fall back the way ffmpeg's subtitle filters do.
        ass_set_fonts(renderer, nullptr, nullptr, ASS_FONTPROVIDER_AUTODETECT, nullptr, 1);
        ass_set_cache_limits(renderer, kMaxCachedGlyphs, kMaxCachedBitmapMegabytes);
        renderers.emplace_front(size, renderer);
        if (renderers.size() > size_t(kMaxRenderers)) {
            ass_renderer_done(renderers.back().second);
            renderers.pop_back();
        }
        return renderer;
    }

    /// The tracks of the cue, or with `rest` of the cue without its entrance and
    /// exit (where it stands between them).
    CueTracks tracksFor(qsizetype cue, QSize size, bool rest)
    {
        const int resX = SubtitleScript::playResX(size);
        const quint64 key = (quint64(cue) << 21) | (quint64(rest) << 20) | quint64(resX);
        const auto found = tracks.constFind(key);
        if (found != tracks.constEnd()) {
            trackOrder.remove(key);
            trackOrder.push_front(key);
            return *found;
        }
        while (trackOrder.size() >= size_t(kMaxCachedTracks)) {
            const CueTracks old = tracks.take(trackOrder.back());
            trackOrder.pop_back();
            if (old.boxes)
                ass_free_track(old.boxes);
            if (old.text)
                ass_free_track(old.text);
        }
        const auto read = [this](const QString& script) -> ASS_Track* {
            QByteArray bytes = script.toUtf8();
            return ass_read_memory(library, bytes.data(), size_t(bytes.size()), nullptr);
        };
        CueTracks t;
        QList<SubtitleCue> one{cues[cue]};
        if (rest)
            one.front().look.animation = SubtitleLook::Animation::none;
        if (cues[cue].look.box)
            t.boxes = read(SubtitleScript::script(one, size, SubtitleScript::Layers::boxes, true));
        t.text = read(SubtitleScript::script(one, size, SubtitleScript::Layers::text, true));
        tracks.insert(key, t);
        trackOrder.push_front(key);
        return t;
    }

    /// The cue at `offset` ms after its start, drawn at `size` where it would stand
    /// alone.
    Piece draw(qsizetype cue, QSize size, qint64 offset, bool rest = false)
    {
        ASS_Renderer* renderer = rendererFor(size);
        if (!renderer)
            return {};
        const CueTracks t = tracksFor(cue, size, rest);
        ASS_Image* boxes = t.boxes ? ass_render_frame(renderer, t.boxes, offset, nullptr) : nullptr;
        QList<std::pair<QRect, QRgb>> boxRects;
        for (ASS_Image* i = boxes; i; i = i->next) {
            if (i->type == ASS_Image::IMAGE_TYPE_OUTLINE && qAlpha(colorOf(*i)) > 0 && i->w > 0 && i->h > 0) {
                if (const QRect covered = coveredRect(*i); !covered.isEmpty())
                    boxRects.append({covered, colorOf(*i)});
            }
        }
        // The box images are consumed before the text is rendered: libass reuses them.
        ASS_Image* text = t.text ? ass_render_frame(renderer, t.text, offset, nullptr) : nullptr;
        QRect bounds;
        for (const auto& [rect, color] : boxRects)
            bounds |= rect;
        for (ASS_Image* i = text; i; i = i->next) {
            if (i->w > 0 && i->h > 0)
                bounds |= rectOf(*i);
        }
        bounds &= QRect(QPoint(0, 0), size);
        if (bounds.isEmpty())
            return {};
        Piece piece;
        piece.at = bounds.topLeft();
        piece.image = QImage(bounds.size(), QImage::Format_ARGB32_Premultiplied);
        piece.image.fill(Qt::transparent);
        if (!boxRects.isEmpty()) {
            const double radius = std::clamp(cues[cue].look.boxCornerRadius, 0.0, 200.0) * size.height()
                / double(SubtitleScript::kPlayResY);
            QPainter painter(&piece.image);
            painter.setRenderHint(QPainter::Antialiasing, radius > 0);
            painter.setPen(Qt::NoPen);
            painter.translate(-piece.at);
            // Lines of one colour make one shape, so where two boxes meet the
            // shade is not laid on twice.
            for (qsizetype k = 0; k < boxRects.size();) {
                QPainterPath path;
                const QRgb color = boxRects[k].second;
                for (; k < boxRects.size() && boxRects[k].second == color; ++k) {
                    QPainterPath one;
                    const QRectF r = boxRects[k].first;
                    const double rr = std::min({radius, r.width() / 2, r.height() / 2});
                    if (rr > 0)
                        one.addRoundedRect(r, rr, rr);
                    else
                        one.addRect(r);
                    path = path.united(one);
                }
                painter.fillPath(path, QColor::fromRgba(color));
            }
        }
        for (ASS_Image* i = text; i; i = i->next)
            blend(piece.image, piece.at, *i);
        return piece;
    }

    /// Whether the cue's picture is the same at `offset` as at every other moment
    /// between its entrance and its exit.
    bool still(const SubtitleCue& cue, qint64 offset) const
    {
        const SubtitleLook& look = cue.look;
        if (look.animation == SubtitleLook::Animation::none)
            return true;
        const qint64 duration = cue.endMs - cue.startMs;
        const qint64 moving =
            std::min<qint64>(qint64(std::llround(std::clamp(look.animationSeconds, 0.0, 60.0) * 1000.0)), duration / 2);
        return offset >= moving + 1 && offset < duration - moving;
    }

    /// Sorts the cues for stacking; once, when the cues are set.
    void prepareStacking()
    {
        const qsizetype n = cues.size();
        byStart.resize(n);
        std::iota(byStart.begin(), byStart.end(), qsizetype(0));
        std::stable_sort(byStart.begin(), byStart.end(),
                         [this](qsizetype a, qsizetype b) { return cues[a].startMs < cues[b].startMs; });
        rankOf.resize(n);
        runStart.resize(n);
        positioned.resize(n);
        hangs.resize(n);
        qint64 reach = std::numeric_limits<qint64>::min();
        qsizetype run = 0;
        for (qsizetype r = 0; r < n; ++r) {
            const SubtitleCue& cue = cues[byStart[r]];
            rankOf[byStart[r]] = r;
            if (cue.startMs >= reach)
                run = r;
            runStart[r] = run;
            if (cue.endMs > cue.startMs)
                reach = std::max(reach, cue.endMs);
            positioned[byStart[r]] = SubtitleScript::isPositioned(cue);
            hangs[byStart[r]] = SubtitleScript::anchorOf(cue) == SubtitleLook::Anchor::top;
        }
    }

    /// Where the cue stands between its entrance and its exit when it shows alone.
    QRect restRect(qsizetype cue, QSize size)
    {
        const PieceKey key{cue, size};
        if (const auto found = restRects.constFind(key); found != restRects.constEnd())
            return *found;
        const bool animated = cues[cue].look.animation != SubtitleLook::Animation::none;
        const auto cached = pieces.constFind(key);
        const Piece p = !animated && cached != pieces.constEnd() ? *cached : draw(cue, size, 0, animated);
        const QRect rect = p.image.isNull() ? QRect() : QRect(p.at, p.image.size());
        restRects.insert(key, rect);
        return rect;
    }

    /// How far the cue is moved from where it would stand alone, so it keeps clear
    /// of the cues already showing when it starts, as players stack them: the
    /// earlier stays, the later goes above it (below, for a caption hanging from
    /// the top) and keeps that place while it shows. The places of a run of cues
    /// that overlap one another are found in the order they start, from the run's
    /// first: a function of the cues alone, never of which frames were drawn
    /// before, so the viewer, a seek and the export agree.
    int lift(qsizetype cue, QSize size)
    {
        if (positioned[cue])
            return 0;
        if (const auto found = lifts.constFind(PieceKey{cue, size}); found != lifts.constEnd())
            return *found;
        if (restRects.size() > kMaxKeptPlaces || lifts.size() > kMaxKeptPlaces) {
            restRects.clear();
            lifts.clear();
            walks.clear();
        }
        if (walks.size() > kMaxWalks)
            walks.clear(); // only a shortcut: a walk found again gives the same places
        // The walk goes on from where the last one at this size stopped when that
        // was in this run and before this cue, so a run is walked once in all.
        const qsizetype rank = rankOf[cue];
        const qsizetype run = runStart[rank];
        Walk& walk = walks[(quint64(quint32(size.width())) << 32) | quint32(size.height())];
        if (walk.next <= run || walk.next > rank || runStart[walk.next - 1] != run) {
            walk.next = run;
            walk.standing.clear();
        }
        QList<Standing>& standing = walk.standing;
        for (qsizetype r = walk.next; r <= rank; ++r) {
            const qsizetype c = byStart[r];
            const SubtitleCue& shown = cues[c];
            if (shown.endMs <= shown.startMs || positioned[c])
                continue;
            standing.removeIf([&](const Standing& s) { return s.endMs <= shown.startMs; });
            QRect rect = restRect(c, size);
            if (rect.isEmpty())
                continue;
            const PieceKey key{c, size};
            if (const auto found = lifts.constFind(key); found != lifts.constEnd()) {
                standing.append({shown.endMs, rect.translated(0, *found)});
                continue;
            }
            const int natural = rect.top();
            const double em = std::clamp(std::isfinite(shown.look.fontSize) ? shown.look.fontSize : 36.0, 1.0,
                                         double(SubtitleScript::kPlayResY));
            const int gap = std::max(1, int(std::lround(0.25 * em * size.height() / SubtitleScript::kPlayResY)));
            // Each step passes one standing cue for good (the moves go one way).
            for (qsizetype step = 0; step <= standing.size(); ++step) {
                const auto hit = std::find_if(standing.begin(), standing.end(), [&](const Standing& s) {
                    return s.rect.intersects(rect.adjusted(0, -gap, 0, gap));
                });
                if (hit == standing.end())
                    break;
                if (hangs[c])
                    rect.moveTop(hit->rect.bottom() + 1 + gap);
                else
                    rect.moveBottom(hit->rect.top() - 1 - gap);
            }
            standing.append({shown.endMs, rect});
            lifts.insert(key, rect.top() - natural);
        }
        walk.next = rank + 1;
        return lifts.value(PieceKey{cue, size});
    }

    Piece piece(qsizetype cue, QSize size, qint64 offset)
    {
        if (!still(cues[cue], offset))
            return draw(cue, size, offset);
        const PieceKey key{cue, size};
        const auto found = pieces.constFind(key);
        if (found != pieces.constEnd()) {
            pieceOrder.remove(key);
            pieceOrder.push_front(key);
            return *found;
        }
        Piece made = draw(cue, size, offset);
        pieces.insert(key, made);
        pieceOrder.push_front(key);
        pieceBytes += made.image.sizeInBytes();
        while ((pieceBytes > kMaxCachedBytes || pieceOrder.size() > size_t(kMaxCachedPieces))
               && pieceOrder.size() > 1) {
            const PieceKey old = pieceOrder.back();
            pieceOrder.pop_back();
            pieceBytes -= pieces.value(old).image.sizeInBytes();
            pieces.remove(old);
        }
        return made;
    }
};

SubtitleRenderer::SubtitleRenderer(QList<SubtitleCue> cues)
    : d(std::make_unique<State>())
{
    for (SubtitleCue& cue : cues) {
        if (cue.text.size() <= kMaxDrawnCharacters)
            continue;
        const QString drawn = drawnText(cue.text);
        qCWarning(lcSubtitles).noquote()
            << QStringLiteral("The caption at %1 s holds %2, too many to draw; only its first %3 are drawn.")
                   .arg(double(cue.startMs) / 1000.0, 0, 'f', 3)
                   .arg(CountText::of(cue.text.size(), u"character"))
                   .arg(drawn.size() - 1);
        cue.text = drawn;
    }
    d->cues = std::move(cues);
    d->prepareStacking();
}

SubtitleRenderer::~SubtitleRenderer() = default;

const QList<SubtitleCue>& SubtitleRenderer::cues() const
{
    return d->cues;
}

QList<std::pair<QImage, QPoint>> SubtitleRenderer::pieces(QSize frameSize, qint64 ms) const
{
    QList<std::pair<QImage, QPoint>> shown;
    if (frameSize.isEmpty() || frameSize.width() > 16384 || frameSize.height() > 16384)
        return shown;
    std::lock_guard guard(d->lock);
    for (qsizetype i = 0; i < d->cues.size(); ++i) {
        const SubtitleCue& cue = d->cues[i];
        if (ms >= cue.startMs && ms < cue.endMs) {
            Piece p = d->piece(i, frameSize, ms - cue.startMs);
            if (p.image.isNull())
                continue;
            if (const int lift = d->lift(i, frameSize); lift != 0) {
                // A cue stacked off the frame's edge shows the part that is on it.
                const QRect moved = QRect(p.at, p.image.size()).translated(0, lift);
                const QRect kept = moved & QRect(QPoint(0, 0), frameSize);
                if (kept.isEmpty())
                    continue;
                p.image = kept == moved ? p.image : p.image.copy(kept.translated(-moved.topLeft()));
                p.at = kept.topLeft();
            }
            shown.append({std::move(p.image), p.at});
        }
    }
    return shown;
}

void SubtitleRenderer::paint(QPainter& painter, QSize frameSize, qint64 ms) const
{
    for (const auto& [image, at] : pieces(frameSize, ms))
        painter.drawImage(at, image);
}

QImage SubtitleRenderer::render(QSize frameSize, qint64 ms) const
{
    QImage image(frameSize, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paint(painter, frameSize, ms);
    return image;
}

bool SubtitleRenderer::hasFontFamily(const QString& family)
{
    static std::mutex fontconfigLock;
    std::lock_guard guard(fontconfigLock);
    FcPattern* pattern = FcPatternCreate();
    const QByteArray name = family.toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    FcObjectSet* fields = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* found = FcFontList(nullptr, pattern, fields);
    const bool any = found && found->nfont > 0;
    if (found)
        FcFontSetDestroy(found);
    FcObjectSetDestroy(fields);
    FcPatternDestroy(pattern);
    return any;
}

} // namespace oryn
