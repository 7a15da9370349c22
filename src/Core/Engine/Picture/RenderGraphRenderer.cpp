#include "Core/Engine/Picture/RenderGraphRenderer.h"

#include "Core/Engine/Picture/TitleAnimationNode.h"
#include "Core/Engine/Picture/TransitionNodes.h"

#include "Core/Engine/Picture/BlendFormulas.h"
#include "Core/Engine/Picture/ClipMotion.h"
#include "Core/Engine/Picture/ClipPlacement.h"
#include "Core/Engine/Picture/EffectNodeRegistry.h"
#include "Core/Engine/Picture/HDRNode.h"
#include "Core/Engine/Picture/LayerDecoder.h"
#include "Core/Engine/Picture/LayerNodes.h"
#include "Core/Engine/Picture/MosaicCells.h"
#include "Core/Engine/Picture/RetimedFrames.h"
#include "Core/Engine/Picture/VideoScaler.h"
#include "Core/Engine/Picture/WorkingFrame.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Platform/Foundation/WorkPools.h"
#include "Platform/Media/CodedPictures.h"
#include "Platform/Media/DecodedFrameMixer.h"
#include "Platform/Media/VideoFrameGenerator.h"
#include "Platform/Vision/FlowInterpolation.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QMutex>
#include <QPainter>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <tuple>

namespace oryn {

Q_LOGGING_CATEGORY(lcPictureRenderer, "oryn.picture")

namespace {

struct DecoderKey {
    QString path;
    qint64 lane = 0;
    int side = 0; ///< which of a lane's decoders of the file (see sideOf), or a helper's
    bool operator<(const DecoderKey& o) const { return std::tie(path, lane, side) < std::tie(o.path, o.lane, o.side); }
};

// The placement of a picture that is drawn smaller than the size the placement
// assumes (a preview decode): the same place, from fewer pixels.
ClipPlacement forPicture(ClipPlacement placement, QSizeF assumed, QSize picture)
{
    if (picture.isEmpty() || QSizeF(picture) == assumed || assumed.isEmpty())
        return placement;
    const double sx = assumed.width() / picture.width();
    const double sy = assumed.height() / picture.height();
    placement.toFrame = QTransform::fromScale(sx, sy) * placement.toFrame;
    const QRectF& r = placement.sourceRect;
    placement.sourceRect = QRectF(r.x() / sx, r.y() / sy, r.width() / sx, r.height() / sy);
    return placement;
}

// Per-clip analyses, shared by every renderer (the viewer makes a new one for each
// edit, the export its own): a few, most recent kept.
class AnalysisCache {
public:
    std::optional<QVariant> find(const QString& key)
    {
        QMutexLocker lock(&m_mutex);
        const auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const auto& e) { return e.first == key; });
        if (it == m_entries.end())
            return std::nullopt;
        return it->second;
    }
    void insert(const QString& key, const QVariant& value)
    {
        QMutexLocker lock(&m_mutex);
        m_entries.push_back({key, value});
        while (m_entries.size() > kCapacity)
            m_entries.pop_front();
    }

private:
    static constexpr size_t kCapacity = 64;
    QMutex m_mutex;
    std::deque<std::pair<QString, QVariant>> m_entries;
};

AnalysisCache& analysisCache()
{
    static AnalysisCache cache;
    return cache;
}

// An analysis belongs to what the clip shows: the same file, range and timing.
QString analysisKey(const EffectNode& node, const RenderClip& rc)
{
    const Clip& c = rc.clip;
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
        .arg(node.type, rc.filePath, c.id)
        .arg(c.sourceInFrame)
        .arg(c.durationFrames)
        .arg(c.details().speed.value_or(1.0))
        .arg(c.details().reversed.value_or(false));
}

// How a clip's layer combines with what lies beneath it: its stored blend mode in
// either spelling; an unknown one draws as normal, said once per text.
BlendFormula layerBlend(const Clip& clip, FrameLayerKind kind)
{
    if (kind == FrameLayerKind::adjustment || kind == FrameLayerKind::overlay)
        return BlendFormula::normal;
    const QString& stored = clip.details().transform.blendMode;
    if (stored.isEmpty())
        return BlendFormula::normal;
    if (const auto formula = BlendFormulas::fromStored(stored))
        return *formula;
    static QMutex mutex;
    static QSet<QString> told;
    const QMutexLocker lock(&mutex);
    if (told.size() < 64 && !told.contains(stored)) {
        told.insert(stored);
        qCWarning(lcPictureRenderer) << "unknown blend mode drawn as normal:" << stored.left(80);
    }
    return BlendFormula::normal;
}

constexpr int kNeighbourSide = 2; ///< decoders of the neighbouring frames
constexpr int kAnalysisSide = 3; ///< decoders of the analyses

/// The most memory the pictures decoded ahead of a playing frame may take, all
/// layers together: fewer frames ahead where many or large layers stack.
constexpr qint64 kAheadBytes = qint64(64) << 20;

/// The most transitions sideOf() follows back from a clip: beyond it a chain of
/// clips joined by transitions starts afresh (at worst one seek more).
constexpr int kLongestSideChain = 256;

/// How far ahead a decoder that nothing reads yet is started on the picture a cut
/// or a transition will first ask of it.
constexpr int kWarmFrames = 45;
/// The share of the frames left before the layers read ahead reach that picture
/// over which it is decoded: a helper on busy cores falls behind the frames
/// played, and the steps it missed would fall on the last frames.
constexpr double kWarmShare = 2.0 / 3.0;

/// Decoders that no layer needs now or within the frames warmed ahead which the
/// viewer keeps open anyway, those needed last: scrubbing back over a cut finds its
/// decoder where it left it. An export goes forward and keeps none.
constexpr int kIdleViewerDecoders = 4;

} // namespace

namespace {

// The part of a working picture that is not fully transparent.
QRect inkedPart(const QImage& picture)
{
    int top = picture.height(), bottom = -1, left = picture.width(), right = -1;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* px = reinterpret_cast<const quint16*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            if (px[4 * x + 3] == 0)
                continue;
            top = std::min(top, y);
            bottom = y;
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    return bottom < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

/// A title clip's picture and the part of it that holds ink.
struct TitlePicture {
    size_t key = 0;
    QImage picture;
    QRect ink;
};

} // namespace

struct RenderGraphRenderer::State {
    std::shared_ptr<const RenderGraph> graph;
    QSize size;
    std::map<DecoderKey, LayerDecoder> decoders;
    /// Each clip's decoder side on its lane, by clip id and lane (see sideOf).
    std::map<std::pair<QString, qint64>, int> sides;
    int readAheadFrames = 0;
    bool forViewer = false;
    bool forEncoder = false;
    int framesDrawnAtOnce = 1; ///< see setFramesDrawnAtOnce
    /// The decoders the frame prepared last read side by side (see decoderThreads).
    int layersTogether = 1;
    FlowInterpolation flow; ///< in-between frames of optical-flow retimes
    DecodedFrameMixer mixer; ///< blended in-between frames on their way to an encoder
    std::map<QString, std::unique_ptr<RenderGraphRenderer>> compounds;
    /// Source pictures decoded lately, by clip and lane, then clip frame: neighbours
    /// asked for at one frame are mostly the ones of the frame before.
    std::map<std::pair<QString, qint64>, std::map<qint64, QImage>> recent;
    /// When each decoder was last needed, counted in `prepare` calls (see closeUnneeded).
    std::map<DecoderKey, qint64> lastNeeded;
    qint64 prepares = 0;
    /// Pictures decoded by decoders and nested renderers closed since.
    qint64 closedPictures = 0;
    /// Still titles (no title animation), drawn once per clip, text, style and size:
    /// a static title is the same picture in every frame.
    mutable QMutex titlesMutex;
    mutable std::map<QString, TitlePicture> stillTitles;

    TitlePicture titlePicture(const RenderClip& rc, const NodeContext& ctx) const
    {
        const QString text = rc.clip.details().titleText.value_or(rc.clip.name);
        const TitleStyle style = TitleStyle::fromClip(&rc.clip);
        if (EffectNodeRegistry::firstEnabled(rc.clip.details().effects, EffectTypeName::titleAnimation)) {
            QImage moving = TitleAnimationNode::draw(rc.clip, text, style, ctx);
            const QRect all = moving.rect();
            return {0, std::move(moving), all};
        }
        const size_t key = qHashMulti(0, text, style, size.width(), size.height());
        {
            const QMutexLocker lock(&titlesMutex);
            if (const auto found = stillTitles.find(rc.clip.id); found != stillTitles.end() && found->second.key == key)
                return found->second;
        }
        TitlePicture drawn;
        drawn.key = key;
        drawn.picture = LayerNodes::title(text, style, ctx);
        drawn.ink = inkedPart(drawn.picture);
        const QMutexLocker lock(&titlesMutex);
        stillTitles[rc.clip.id] = drawn;
        return drawn;
    }

    /// Whether a title's picture lands on the frame as it is: no effect on the clip
    /// and a placement that moves, scales and fades nothing.
    bool titleDrawsAsIs(const RenderClip& rc, qint64 clipFrame) const
    {
        if (layerBlend(rc.clip, FrameLayerKind::title) != BlendFormula::normal)
            return false;
        const EffectNodeRegistry& registry = EffectNodeRegistry::shared();
        const QList<Effect>& effects = rc.clip.details().effects;
        if (std::any_of(effects.begin(), effects.end(),
                        [&](const Effect& e) { return e.enabled && registry.find(e.type); }))
            return false;
        const QSizeF frame(size);
        const ClipPlacement placement = ClipPlacement::of(
            motionAt(rc, clipFrame), frame, frame, QSizeF(graph->projectSize), ConformMode::fit,
            ClipPlacement::kenBurnsOf(effects), ClipPlacement::progressAt(clipFrame, rc.clip.durationFrames));
        return placement.toFrame.isIdentity() && placement.opacity >= 1
            && placement.sourceRect.contains(QRectF(QPointF(), frame));
    }

    /// A title as drawFrameSized() draws it; without effects on the clip only its
    /// inked part is composited.
    void drawTitle(QImage& canvas, const RenderClip& rc, const TitlePicture& title, qint64 clipFrame) const
    {
        const EffectNodeRegistry& registry = EffectNodeRegistry::shared();
        const QList<Effect>& effects = rc.clip.details().effects;
        if (std::any_of(effects.begin(), effects.end(),
                        [&](const Effect& e) { return e.enabled && registry.find(e.type); })) {
            drawFrameSized(canvas, rc, title.picture, clipFrame);
            return;
        }
        if (title.ink.isEmpty())
            return;
        const QSizeF frame(size);
        ClipPlacement placement =
            forPicture(ClipPlacement::of(motionAt(rc, clipFrame), frame, frame, QSizeF(graph->projectSize),
                                         ConformMode::fit, ClipPlacement::kenBurnsOf(effects),
                                         ClipPlacement::progressAt(clipFrame, rc.clip.durationFrames)),
                       frame, title.picture.size());
        placement.sourceRect = placement.sourceRect.intersected(QRectF(title.ink));
        LayerNodes::drawPlaced(canvas, title.picture, placement);
    }

    NodeContext context(const RenderClip& rc, qint64 clipFrame, const PreparedLayer* extras = nullptr) const
    {
        const Clip& clip = rc.clip;
        NodeContext c;
        if (extras) {
            c.neighbours = extras->neighbours;
            c.analyses = extras->analyses;
        }
        c.frameSize = size;
        c.forViewer = forViewer;
        c.forEncoder = forEncoder;
        c.threads = std::max(1, QThread::idealThreadCount() / std::max(1, framesDrawnAtOnce));
        c.projectSize = QSizeF(graph->projectSize);
        c.clipFrame = clipFrame;
        c.clipID = clip.id;
        c.clipDurationFrames = clip.durationFrames;
        c.frameRate = graph->frameRate;
        c.sourceFrameRate = rc.sourceFrameRate > 0 ? rc.sourceFrameRate : graph->frameRate;
        c.sourceSeconds = std::floor(rc.time.shownFrameMiddle(clipFrame)) / std::max(graph->frameRate, 1.0);
        return c;
    }

    // The source picture `clip` shows at its frame `clipFrame` (past the file's end:
    // its last frame), made from the source frames its time map names (see
    // `RetimedFrames`). Null with `failure` set when the file cannot give it.
    QImage decode(const RenderClip& rc, qint64 clipFrame, qint64 lane, int side, QString& failure)
    {
        // A picture that is one source frame as decoded, for nodes that work from its
        // code values, may come before its RGB: the nodes convert it where they read
        // it (see `LayerNodes::applyEffects`). Frames mixed on the way are read here.
        const bool rgbLater = side != kAnalysisSide && wantsCodeValues(rc) && rc.time.blurredAt(clipFrame).size() <= 1
            && rc.time.shownAt(clipFrame).weight <= 0;
        return RetimedFrames::at(
            rc.time, clipFrame, [&](double at) { return decodeAt(rc, at, lane, side, failure, rgbLater); }, flow,
            readAheadFrames > 0, QStringLiteral("%1|%2").arg(rc.clip.id).arg(lane));
    }

    // The source picture at `frames` (source frames from the file's start, the
    // middle of one), read through the decoder of the file, lane and side, which
    // remembers the last few pictures so asking again costs nothing.
    QImage decodeAt(const RenderClip& rc, double frames, qint64 lane, int side, QString& failure, bool rgbLater = false)
    {
        const QString name = rc.clip.name.isEmpty() ? rc.mediaName : rc.clip.name;
        if (rc.missing) {
            failure = QStringLiteral("%1: the media file is missing (%2)").arg(name, QFileInfo(rc.filePath).fileName());
            return {};
        }
        LayerDecoder& decoder = opened(rc, lane, side);
        if (!decoder.open()) {
            failure = QStringLiteral("%1: %2").arg(name, decoder.openError());
            return {};
        }
        const MediaTime at = timeOf(frames);
        auto image = decoder.picture(at, decodeLimit(rc), rgbLater);
        if (image) // an HDR source becomes the SDR picture before anything else sees it
            return HDRNode::toStandard(*image, rc.clip, forViewer);
        failure = QStringLiteral("%1 at %2 s: %3")
                      .arg(name, QString::number(at.seconds(), 'f', 3), description(image.error()));
        return {};
    }

    // The clip's transform at its frame, its motion effects applied.
    Transform motionAt(const RenderClip& rc, qint64 clipFrame) const
    {
        return ClipMotion::transformAt(rc.clip, clipFrame, QSizeF(graph->projectSize));
    }

    MediaTime timeOf(double frames) const
    {
        return MediaTime::fromSeconds(std::max(0.0, frames / graph->frameRate), 90000);
    }

    // The decoder of a file, lane and side, opened on first use. (Decoding threads
    // only find theirs: `prepare` makes them beforehand.)
    LayerDecoder& opened(const RenderClip& rc, qint64 lane, int side)
    {
        LayerDecoder& decoder = decoderOf(DecoderKey{rc.filePath, lane, side});
        if (side != kAnalysisSide && wantsCodeValues(rc))
            decoder.setKeepsCodeValues(true);
        decoder.open();
        return decoder;
    }

    // The decoder of a file, lane and side, made on first use. The viewer's decoders
    // convert pictures for its preview (see `LayerDecoder::setPreviewConversion`);
    // those of analyses, whose results every renderer shares, never do.
    LayerDecoder& decoderOf(const DecoderKey& key)
    {
        auto it = decoders.find(key);
        if (it == decoders.end()) {
            it = decoders.try_emplace(key, key.path).first;
            it->second.setPreviewConversion(previewConverts(key));
            it->second.setDecoderThreads(decoderThreads());
        }
        return it->second;
    }

    bool previewConverts(const DecoderKey& key) const { return forViewer && key.side != kAnalysisSide; }

    // The threads of a decoder made now. An export decodes a frame's layers side by
    // side, so they share the cores (at least two each) rather than each taking one
    // thread per core: a frame thread holds pictures of its own (some 20 MB at
    // 2160p), and four 2160p layers at sixteen threads each held gigabytes for no
    // more speed. One layer alone keeps the decoder's own choice; the viewer's
    // decoders keep theirs.
    int decoderThreads() const
    {
        if (forViewer || layersTogether <= 1)
            return 0;
        return std::max(2, QThread::idealThreadCount() / layersTogether);
    }

    // The largest picture to decode of a clip: no more pixels than are drawn. A
    // picture that fills the frame at a plain scale is decoded at the frame's size
    // (a 4K source in a 1080p export or a half-size preview), so it is scaled once,
    // by the decoder, and is then drawn as it is. In a small preview a picture
    // placed upright at a plain scale is decoded at the scale it is shown at (scaled
    // once, by the decoder, and drawn about one to one, as a filter graph would);
    // turned or moving (Ken Burns) ones at half as much again as they are shown, so
    // placing them smoothly keeps their detail. Empty: no limit.
    QSize decodeLimit(const RenderClip& rc) const
    {
        if (rc.sourceSize.isEmpty())
            return {};
        const double scale = double(size.height()) / std::max(1, graph->projectSize.height());
        double shownScale = scale;
        double margin = 1.5;
        const QList<Effect>& effects = rc.clip.details().effects;
        // A clip that moves over time may grow, the scaler may enlarge it and a node
        // may cut a part of it: its decoder keeps the full size.
        if (ClipMotion::animates(rc.clip) || VideoScaler::configOf(effects)
            || std::any_of(effects.begin(), effects.end(), [](const Effect& e) {
                   const EffectNode* n = e.enabled ? EffectNodeRegistry::shared().find(e.type) : nullptr;
                   return n && n->needs().cutsPicture;
               }))
            return {};
        if (!ClipPlacement::kenBurnsOf(effects)) {
            const QRectF source(QPointF(0, 0), QSizeF(rc.sourceSize));
            const ClipPlacement placement =
                ClipPlacement::of(rc.clip.details().transform, source.size(), QSizeF(size), QSizeF(graph->projectSize),
                                  ClipPlacement::conformOf(effects));
            if (placement.toFrame.type() <= QTransform::TxScale) {
                const QRectF shown = placement.toFrame.mapRect(placement.sourceRect);
                const auto near = [](double x, double y) { return std::abs(x - y) < 1e-6; };
                if (placement.sourceRect == source && near(shown.left(), 0) && near(shown.top(), 0)
                    && near(shown.width(), size.width()) && near(shown.height(), size.height()))
                    return size.width() < rc.sourceSize.width() ? size : QSize();
                shownScale = std::max(std::abs(placement.toFrame.m11()), std::abs(placement.toFrame.m22()));
                margin = 1.0;
            }
        }
        if (scale > 0.5)
            return {};
        const double limited = std::min(1.0, shownScale * margin);
        return QSize(int(std::ceil(rc.sourceSize.width() * limited - 1e-6)),
                     int(std::ceil(rc.sourceSize.height() * limited - 1e-6)))
            .expandedTo(QSize(16, 16));
    }

    // A frame that is one source picture, untouched: the clip's only layer, with no
    // effect, at normal or plain retimed speed (or slowed down with frame blending,
    // whose in-between frames mix two decoded frames), whose source is the frame's size
    // (or larger and filling it at a plain scale, when the decoder scales it to the
    // frame's size) and is placed at identity at full opacity. Its decoded frame
    // can go to the encoder as it is.
    bool showsUntouched(const RenderClip& rc, const FrameLayer& layer) const
    {
        // A source of unknown size counts when its decoded frame has the frame's size.
        if (rc.missing)
            return false;
        const bool frameSized = (rc.sourceSize.isEmpty() || rc.sourceSize == size) && graph->projectSize == size;
        if (!frameSized && (rc.sourceSize.isEmpty() || decodeLimit(rc) != size))
            return false;
        const EffectNodeRegistry& registry = EffectNodeRegistry::shared();
        const QList<Effect>& effects = rc.clip.details().effects;
        if (std::any_of(effects.begin(), effects.end(), [&](const Effect& e) {
                return e.enabled && (registry.find(e.type) || e.type == EffectTypeName::mosaicLayout);
            }))
            return false;
        if (rc.time.blurFrames() > 1)
            return false;
        if (rc.time.shownAt(layer.clipFrame).weight > 0 && rc.time.pick() != ClipTimeMap::FramePick::blending)
            return false;
        const ClipPlacement placement =
            ClipPlacement::of(motionAt(rc, layer.clipFrame), QSizeF(size), QSizeF(size), QSizeF(size), ConformMode::fit,
                              std::nullopt, ClipPlacement::progressAt(layer.clipFrame, rc.clip.durationFrames));
        return placement.opacity >= 1.0 && placement.toFrame.isIdentity()
            && placement.sourceRect == QRectF(QPointF(0, 0), QSizeF(size));
    }

    // The decoded frame of an untouched picture, as the decoder gave it, or the two
    // it lies between mixed in their code values, so every frame of a blended slow
    // motion reaches the encoder the same way (a frame that passes through and one
    // that is mixed keep one level: no flicker). Null when the decoder gives an
    // image instead (kept, so drawing it decodes nothing again).
    VideoPicture decodeUntouched(const RenderClip& rc, const FrameLayer& layer, qint64 frame)
    {
        LayerDecoder& decoder =
            opened(rc, layer.lane, layer.frozen ? 0 : sideOf(layer.clipId, layer.lane, frame - layer.clipFrame));
        const ShownSourceFrames shown = rc.time.shownAt(layer.clipFrame);
        const QSize limit = decodeLimit(rc);
        auto decoded = decoder.decodedPicture(timeOf(shown.first), limit);
        if (!decoded || !decoded->isDecodedFrame() || decoded->size() != size)
            return {};
        if (shown.weight <= 0)
            return *decoded;
        // The earlier first, so the decoder runs straight on.
        auto later = decoder.decodedPicture(timeOf(shown.second), limit);
        if (!later || !later->isDecodedFrame() || later->size() != size)
            return {};
        return mixer.mix(*decoded, *later, shown.weight);
    }

    // Whether one of a clip's nodes reads its pictures' code values.
    static bool wantsCodeValues(const RenderClip& rc)
    {
        const EffectNodeRegistry& registry = EffectNodeRegistry::shared();
        const QList<Effect>& effects = rc.clip.details().effects;
        return std::any_of(effects.begin(), effects.end(), [&](const Effect& e) {
            const EffectNode* node = e.enabled ? registry.find(e.type) : nullptr;
            return node && node->needs().codeValues;
        });
    }

    // How many source frames on each side of the drawn one a clip's nodes ask for.
    static int neighbourFramesOf(const RenderClip& rc)
    {
        const EffectNodeRegistry& registry = EffectNodeRegistry::shared();
        int n = 0;
        for (const Effect& e : rc.clip.details().effects) {
            if (const EffectNode* node = e.enabled ? registry.find(e.type) : nullptr)
                n = std::max(n, std::clamp(node->needs().neighbourFrames, 0, EffectRendererNeeds::kMaxNeighbourFrames));
        }
        return n;
    }

    // The picture of a source layer whose nodes take neighbouring frames, when it
    // was decoded already as a neighbour of a frame before: null otherwise. Drawing
    // that very picture decodes nothing twice, and lets the nodes find what they
    // worked out for it as a neighbour (they know pictures by their cache keys).
    QImage decodedAsNeighbour(const RenderClip& rc, qint64 clipFrame, qint64 lane) const
    {
        const auto clip = recent.find({rc.clip.id, lane});
        if (clip == recent.end())
            return {};
        const auto picture = clip->second.find(clipFrame);
        return picture == clip->second.end() ? QImage() : picture->second;
    }

    // The neighbouring source frames before `clipFrame` that are not decoded yet,
    // read in order through the neighbours' decoder, for a picture about to be read
    // through it too: the decoder then runs straight on through the picture to the
    // frames after it, as it does from one drawn frame to the next.
    void decodeEarlierNeighbours(const RenderClip& rc, qint64 clipFrame, qint64 lane)
    {
        const int n = neighbourFramesOf(rc);
        auto& cached = recent[{rc.clip.id, lane}];
        for (qint64 f = clipFrame - n; f < clipFrame; ++f) {
            if (!cached.contains(f)) {
                QString ignored; // a frame the media cannot give is simply absent
                cached.emplace(f, decode(rc, f, lane, kNeighbourSide, ignored));
            }
        }
    }

    // What a source layer's nodes ask for beyond its own picture: the neighbouring
    // source frames and the clip's analyses.
    void prepareExtras(const RenderClip& rc, PreparedLayer& p)
    {
        const EffectNodeRegistry& registry = EffectNodeRegistry::shared();
        const FrameLayer& layer = p.layer;
        const int n = neighbourFramesOf(rc);
        for (const Effect& e : rc.clip.details().effects) {
            const EffectNode* node = e.enabled ? registry.find(e.type) : nullptr;
            if (!node)
                continue;
            const EffectRendererNeeds& needs = node->needs();
            if (needs.analyse && !rc.missing && !p.analyses.contains(node->type))
                p.analyses.insert(node->type, analysis(rc, *node, layer.lane));
            if (needs.clipPass && !p.analyses.contains(node->type))
                p.analyses.insert(node->type, needs.clipPass(rc, graph->frameRate, !forViewer));
        }
        if (n == 0 || p.picture.isNull())
            return;
        auto& cached = recent[{rc.clip.id, layer.lane}];
        cached[layer.clipFrame] = p.picture;
        for (qint64 f = layer.clipFrame - n; f <= layer.clipFrame + n; ++f) {
            if (f == layer.clipFrame)
                continue;
            auto it = cached.find(f);
            if (it == cached.end()) {
                QString ignored; // a frame the media cannot give is simply absent
                it = cached.emplace(f, decode(rc, f, layer.lane, kNeighbourSide, ignored)).first;
            }
            p.neighbours.append(it->second);
        }
        // Keep only what the next frame can use.
        cached.erase(cached.begin(), cached.lower_bound(layer.clipFrame - n));
        cached.erase(cached.upper_bound(layer.clipFrame + n + 1), cached.end());
    }

    QVariant analysis(const RenderClip& rc, const EffectNode& node, qint64 lane)
    {
        const QString key = analysisKey(node, rc);
        if (auto known = analysisCache().find(key))
            return *known;
        const auto frameAt = [&](qint64 clipFrame) {
            QString ignored;
            return decode(rc, clipFrame, lane, kAnalysisSide, ignored);
        };
        const QVariant value = node.analyse(rc.clip, frameAt);
        analysisCache().insert(key, value);
        return value;
    }

    // A layer's picture placed on its own transparent frame, with its clip's effects.
    QImage placedLayer(const RenderClip& rc, const QImage& decoded, qint64 clipFrame,
                       const PreparedLayer* extras = nullptr) const
    {
        if (const QImage whole = wholeFrame(rc, decoded, clipFrame, extras); !whole.isNull())
            return WorkingFrame::fromPicture(whole);
        const EffectNodeRegistry& registry = EffectNodeRegistry::shared();
        const NodeContext ctx = context(rc, clipFrame, extras);
        // An opaque picture placed pixel for pixel at full opacity is its layer as
        // it is: nothing to clear and draw it onto.
        if (const auto plain = plainPicture(rc, decoded, clipFrame, extras, true); plain && plain->opacity >= 1.0)
            return LayerNodes::applyEffects(WorkingFrame::fromPicture(plain->picture), rc.clip.details().effects, false,
                                            ctx, registry);
        QImage layer = WorkingFrame::transparent(size);
        drawSource(layer, rc, decoded, clipFrame, ctx, registry);
        return LayerNodes::applyEffects(layer, rc.clip.details().effects, false, ctx, registry);
    }

    void drawSource(QImage& canvas, const RenderClip& rc, const QImage& decoded, qint64 clipFrame,
                    const NodeContext& ctx, const EffectNodeRegistry& registry) const
    {
        if (decoded.isNull()) {
            LayerNodes::drawPlaced(canvas, LayerNodes::missingMedia(size, rc.clip.name),
                                   ClipPlacement::of({}, QSizeF(size), QSizeF(size), QSizeF(size)));
            return;
        }
        const QImage graded = LayerNodes::applyEffects(decoded, rc.clip.details().effects, true, ctx, registry);
        // The video scaler conforms the picture into a frame-sized one first.
        if (const auto scaler = VideoScaler::configOf(rc.clip.details().effects)) {
            const QSizeF frame(size);
            const QImage conformed = VideoScaler::conform(graded, *scaler, size, QSizeF(graph->projectSize));
            const ClipPlacement placement =
                ClipPlacement::of(motionAt(rc, clipFrame), frame, frame, QSizeF(graph->projectSize), ConformMode::fit,
                                  ClipPlacement::kenBurnsOf(rc.clip.details().effects),
                                  ClipPlacement::progressAt(clipFrame, rc.clip.durationFrames));
            LayerNodes::drawPlaced(canvas, conformed, forPicture(placement, frame, conformed.size()));
            return;
        }
        QSizeF source = rc.sourceSize.isEmpty() ? QSizeF(decoded.size()) : QSizeF(rc.sourceSize);
        if (graded.size() != decoded.size()) // a node cut the picture (a reframe): place what it gives
            source = QSizeF(graded.size()) * (source.width() / std::max(decoded.width(), 1));
        const ClipPlacement placement = ClipPlacement::of(
            motionAt(rc, clipFrame), source, QSizeF(size), QSizeF(graph->projectSize),
            ClipPlacement::conformOf(rc.clip.details().effects), ClipPlacement::kenBurnsOf(rc.clip.details().effects),
            ClipPlacement::progressAt(clipFrame, rc.clip.durationFrames));
        LayerNodes::drawPlaced(canvas, graded, forPicture(placement, source, graded.size()));
    }

    // A frame-sized picture of a clip without media (title, generator, compound)
    // placed by the clip's transform.
    void drawFrameSized(QImage& canvas, const RenderClip& rc, const QImage& picture, qint64 clipFrame) const
    {
        const EffectNodeRegistry& registry = EffectNodeRegistry::shared();
        const NodeContext ctx = context(rc, clipFrame);
        // The picture is the frame's own size: placed at identity unless the clip's
        // transform moves it (positions still count in project pixels).
        const QSizeF project(graph->projectSize);
        const QSizeF frame(size);
        const ClipPlacement placement =
            ClipPlacement::of(motionAt(rc, clipFrame), frame, frame, project, ConformMode::fit,
                              ClipPlacement::kenBurnsOf(rc.clip.details().effects),
                              ClipPlacement::progressAt(clipFrame, rc.clip.durationFrames));
        const bool working =
            std::any_of(rc.clip.details().effects.begin(), rc.clip.details().effects.end(), [&](const Effect& e) {
                const EffectNode* n = e.enabled ? registry.find(e.type) : nullptr;
                return n && n->kernel && n->role == EffectNode::Role::effect;
            });
        const QImage decodedEffects = LayerNodes::applyEffects(picture, rc.clip.details().effects, true, ctx, registry);
        if (!working) {
            LayerNodes::drawPlaced(canvas, decodedEffects, forPicture(placement, frame, decodedEffects.size()));
            return;
        }
        QImage layer = WorkingFrame::transparent(size);
        LayerNodes::drawPlaced(layer, decodedEffects, forPicture(placement, frame, decodedEffects.size()));
        layer = LayerNodes::applyEffects(layer, rc.clip.details().effects, false, ctx, registry);
        LayerNodes::drawPlaced(canvas, layer, ClipPlacement::of({}, QSizeF(size), QSizeF(size), QSizeF(size)));
    }

    /// A source picture that lands on the frame pixel for pixel: opaque, the
    /// frame's size, placed at identity (at any opacity, given in `opacity`), with
    /// its effects on the decoded picture applied. With `workingEffects` false a
    /// clip with an effect that needs the working format has none.
    struct PlainPicture {
        QImage picture;
        double opacity = 1;
    };
    std::optional<PlainPicture> plainPicture(const RenderClip& rc, const QImage& decoded, qint64 clipFrame,
                                             const PreparedLayer* extras, bool workingEffects) const
    {
        if (decoded.isNull() || decoded.hasAlphaChannel() || decoded.size() != size
            || VideoScaler::configOf(rc.clip.details().effects))
            return std::nullopt;
        const EffectNodeRegistry& registry = EffectNodeRegistry::shared();
        const QList<Effect>& effects = rc.clip.details().effects;
        if (!workingEffects && std::any_of(effects.begin(), effects.end(), [&](const Effect& e) {
                const EffectNode* n = e.enabled ? registry.find(e.type) : nullptr;
                return n && n->kernel && n->role == EffectNode::Role::effect && !n->needs().onDecodedPicture;
            }))
            return std::nullopt;
        const QSizeF source = rc.sourceSize.isEmpty() ? QSizeF(decoded.size()) : QSizeF(rc.sourceSize);
        const ClipPlacement placement =
            forPicture(ClipPlacement::of(motionAt(rc, clipFrame), source, QSizeF(size), QSizeF(graph->projectSize),
                                         ClipPlacement::conformOf(effects), ClipPlacement::kenBurnsOf(effects),
                                         ClipPlacement::progressAt(clipFrame, rc.clip.durationFrames)),
                       source, decoded.size());
        if (!placement.toFrame.isIdentity() || placement.sourceRect != QRectF(QPointF(0, 0), QSizeF(size))
            || !std::isfinite(placement.opacity))
            return std::nullopt;
        const QImage graded =
            LayerNodes::applyEffects(decoded, effects, true, context(rc, clipFrame, extras), registry);
        if (graded.size() != size || graded.hasAlphaChannel())
            return std::nullopt;
        return PlainPicture{graded, std::clamp(placement.opacity, 0.0, 1.0)};
    }

    // The picture a source covers the whole frame with, unchanged by placement:
    // opaque, the frame's size, drawn at identity at full opacity and with no
    // effect that needs the working format (its grade applied). Such a picture
    // hides everything below it, and converting it to the working format and back
    // gives the same bytes, so a frame can start from it, or be it. Null otherwise.
    QImage wholeFrame(const RenderClip& rc, const QImage& decoded, qint64 clipFrame,
                      const PreparedLayer* extras = nullptr) const
    {
        const auto plain = plainPicture(rc, decoded, clipFrame, extras, false);
        return plain && plain->opacity >= 1.0 ? plain->picture : QImage();
    }

    QImage opaqueBase(const PreparedLayer& p) const
    {
        if (p.layer.kind != FrameLayerKind::source)
            return {};
        const auto clip = graph->clips.constFind(p.layer.clipId);
        return clip == graph->clips.constEnd() ? QImage() : wholeFrame(*clip, p.picture, p.layer.clipFrame, &p);
    }

    // Calls `source(clip, clipFrame, outgoing, side)` for every source picture
    // `layer` shows at `frame`: a source layer's one, a transition's outgoing and
    // incoming pictures; `side` picks the clip's decoder (see sideOf).
    template <class Source>
    void forEachSource(const FrameLayer& layer, qint64 frame, Source&& source)
    {
        if (layer.kind != FrameLayerKind::source && layer.kind != FrameLayerKind::transition)
            return;
        const auto clip = graph->clips.constFind(layer.clipId);
        if (layer.kind == FrameLayerKind::transition) {
            const auto from = graph->clips.constFind(layer.fromClipId);
            if (from != graph->clips.constEnd())
                source(*from, layer.fromClipFrame, true,
                       sideOf(layer.fromClipId, layer.lane, frame - layer.fromClipFrame));
        }
        // A transition with no incoming clip fades into black.
        if (clip != graph->clips.constEnd())
            source(*clip, layer.clipFrame, false,
                   layer.frozen ? 0 : sideOf(layer.clipId, layer.lane, frame - layer.clipFrame));
    }

    // Which of its lane's two decoders of a file a clip reads through (0 or 1).
    // Clips joined by a transition take turns, so that across a transition the
    // outgoing clip goes on reading through the decoder it played on, with no seek,
    // while the incoming one has a decoder of its own, started ahead of the
    // transition; clips of one file cut together without one share a decoder and
    // read straight through it. Worked out once per clip, back along the
    // transitions into it to a clip already known (a few layer lookups per clip).
    int sideOf(const QString& clipId, qint64 lane, qint64 clipStart)
    {
        if (const auto known = sides.find({clipId, lane}); known != sides.end())
            return known->second;
        std::vector<std::pair<QString, qint64>> chain{{clipId, clipStart}}; // each clip and its first frame
        int side = 0; // of the chain's first clip
        for (int step = 0; step < kLongestSideChain; ++step) {
            const auto from = transitionInto(chain.back().first, lane, chain.back().second);
            if (!from)
                break;
            if (const auto known = sides.find({from->first, lane}); known != sides.end()) {
                side = 1 - known->second;
                break;
            }
            chain.push_back(*from);
        }
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            sides[{it->first, lane}] = side;
            side = 1 - side;
        }
        return sides[{clipId, lane}];
    }

    // The outgoing clip of the transition into `clipId` on `lane` (the clip starting
    // at `clipStart`), with its first frame; none without one. A transition spans
    // its cut: it holds the frame before the cut or the cut's own.
    std::optional<std::pair<QString, qint64>> transitionInto(const QString& clipId, qint64 lane, qint64 clipStart) const
    {
        for (const qint64 frame : {clipStart - 1, clipStart}) {
            for (const FrameLayer& layer : graph->plan.layersAt(frame)) {
                if (layer.kind == FrameLayerKind::transition && layer.lane == lane && layer.clipId == clipId
                    && !layer.fromClipId.isEmpty() && layer.fromClipId != clipId)
                    return std::make_pair(layer.fromClipId, frame - layer.fromClipFrame);
            }
        }
        return std::nullopt;
    }

    // Starts every layer's decoder on the pictures the frames after `frame` show,
    // as many frames ahead as asked for and as the memory for them allows.
    void readAhead(qint64 frame)
    {
        std::map<DecoderKey, QList<LayerDecoder::Wanted>> wanted;
        qint64 bytes = 0;
        for (int ahead = 1; ahead <= readAheadFrames; ++ahead) {
            std::vector<std::pair<DecoderKey, LayerDecoder::Wanted>> pictures;
            qint64 frameBytes = 0;
            for (const FrameLayer& layer : graph->plan.layersAt(frame + ahead)) {
                forEachSource(
                    layer, frame + ahead, [&](const RenderClip& rc, qint64 clipFrame, bool outgoing, int side) {
                        // A picture that comes decoded as a neighbour is never read on its side.
                        if (rc.missing
                            || (!outgoing && layer.kind == FrameLayerKind::source && neighbourFramesOf(rc) > 0))
                            return;
                        const QSize limit = decodeLimit(rc);
                        const QSize shown = !limit.isEmpty() ? limit : !rc.sourceSize.isEmpty() ? rc.sourceSize : size;
                        const ShownSourceFrames frames = rc.time.shownAt(clipFrame);
                        const DecoderKey key{rc.filePath, layer.lane, side};
                        for (const double at : {frames.first, frames.second}) {
                            pictures.push_back({key, {timeOf(at), limit}});
                            frameBytes += qint64(shown.width()) * shown.height() * 4;
                            if (frames.weight <= 0)
                                break;
                        }
                    });
            }
            bytes += frameBytes;
            if (bytes > kAheadBytes)
                break;
            for (auto& [key, picture] : pictures)
                wanted[key].append(picture);
        }
        for (const auto& [key, pictures] : wanted)
            decoderOf(key).readAhead(pictures);
        warmUpcoming(frame, wanted);
    }

    // Closes the decoders, nested renderers and neighbour pictures of clips that no
    // layer draws from `frame` to the frames a decoder is warmed ahead of: each
    // decoder holds its own frames (a 2160p one hundreds of MB), so what a renderer
    // holds is bounded by what it draws at once, not by how many clips the programme
    // has. A clip drawn again later opens its file again.
    void closeUnneeded(qint64 frame)
    {
        if (decoders.empty() && compounds.empty() && recent.empty())
            return;
        ++prepares;
        std::set<std::pair<QString, qint64>> files; // path, lane
        std::set<std::pair<QString, qint64>> drawn; // clip id, lane
        QSet<QString> nested;
        const qint64 end = frame + 1 + std::max<qint64>(kWarmFrames, readAheadFrames);
        for (const FrameLayer& layer : graph->plan.layersOver(frame, end)) {
            for (const QString& id : {layer.clipId, layer.fromClipId}) {
                if (id.isEmpty())
                    continue;
                drawn.insert({id, layer.lane});
                if (layer.kind == FrameLayerKind::compound)
                    nested.insert(id);
                if (const auto clip = graph->clips.constFind(id); clip != graph->clips.constEnd())
                    files.insert({clip->filePath, layer.lane});
            }
        }
        std::vector<std::pair<qint64, DecoderKey>> idle; // last needed, key
        for (const auto& [key, decoder] : decoders) {
            if (files.contains({key.path, key.lane}))
                lastNeeded[key] = prepares;
            else
                idle.emplace_back(lastNeeded[key], key);
        }
        std::sort(idle.begin(), idle.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        const size_t kept = forViewer ? size_t(kIdleViewerDecoders) : 0;
        for (size_t i = kept; i < idle.size(); ++i) {
            const auto it = decoders.find(idle[i].second);
            closedPictures += it->second.picturesDecoded();
            decoders.erase(it);
            lastNeeded.erase(idle[i].second);
        }
        if (!forViewer) {
            for (auto it = compounds.begin(); it != compounds.end();) {
                if (nested.contains(it->first)) {
                    ++it;
                    continue;
                }
                closedPictures += it->second->picturesDecoded();
                it = compounds.erase(it);
            }
        }
        for (auto it = recent.begin(); it != recent.end();)
            it = drawn.contains(it->first) ? std::next(it) : recent.erase(it);
    }

    // Opening a file, or seeking in one, decodes from the key frame before the
    // picture asked for: far more than one frame's time. So the decoder of a cut's
    // or a transition's next picture that nothing reads now is brought to that
    // picture over the second and a half before it, a share with each frame
    // played, so every frame before the cut carries a picture or two of the seek
    // rather than one frame all of them.
    // `busy` holds the decoders reading for the frames right ahead.
    void warmUpcoming(qint64 frame, const std::map<DecoderKey, QList<LayerDecoder::Wanted>>& busy)
    {
        std::set<DecoderKey> inUse;
        for (const auto& [key, pictures] : busy)
            inUse.insert(key);
        for (const FrameLayer& layer : graph->plan.layersAt(frame)) {
            forEachSource(layer, frame, [&](const RenderClip& rc, qint64, bool, int side) {
                inUse.insert(DecoderKey{rc.filePath, layer.lane, side});
            });
        }
        std::set<DecoderKey> warmed;
        for (qint64 ahead = readAheadFrames + 1; ahead <= kWarmFrames; ++ahead) {
            for (const FrameLayer& layer : graph->plan.layersAt(frame + ahead)) {
                forEachSource(layer, frame + ahead, [&](const RenderClip& rc, qint64 clipFrame, bool, int side) {
                    const DecoderKey key{rc.filePath, layer.lane, side};
                    if (rc.missing || inUse.contains(key) || !warmed.insert(key).second)
                        return;
                    const QSize limit = decodeLimit(rc);
                    const int steps = std::max(1, int(double(ahead - readAheadFrames) * kWarmShare));
                    decoderOf(key).approach({timeOf(rc.time.shownAt(clipFrame).first), limit}, steps);
                });
            }
        }
    }

    QImage generated(const RenderClip& rc, qint64 clipFrame) const
    {
        const EffectNodeRegistry& registry = EffectNodeRegistry::shared();
        const EffectNode* node = nullptr;
        const Effect* settings = nullptr;
        for (const Effect& e : rc.clip.details().effects) {
            const EffectNode* n = e.enabled ? registry.find(e.type, EffectNode::Role::generator) : nullptr;
            if (n) {
                node = n;
                settings = &e;
                break;
            }
        }
        if (!node)
            node = registry.find(rc.clip.name, EffectNode::Role::generator);
        if (!node || !node->kernel)
            return {};
        Effect defaults;
        defaults.type = EffectTypeName::named(node->type).value_or(EffectType());
        const EffectValues values = registry.sample(settings ? *settings : defaults, clipFrame);
        return node->kernel({}, values, context(rc, clipFrame));
    }

    // A frame whose bottom layer is an untouched source picture, with nothing over
    // it but titles and overlays that say what they draw, taken as its decoded frame
    // (see `Prepared::decoded`); false for any other.
    bool prepareUntouched(Prepared& prepared, const QList<FrameLayer>& layers, qint64 frame)
    {
        // Still titles and overlays that say what they draw (burned-in captions) over
        // an untouched picture are drawn onto the decoded frame: no trip of the
        // whole picture through RGB for a line of text.
        QList<std::pair<QImage, QRect>> titles;
        QStringList overlays;
        bool titlesOnly = true;
        for (qsizetype i = 1; i < layers.size() && titlesOnly; ++i) {
            const FrameLayer& layer = layers[i];
            if (layer.kind == FrameLayerKind::overlay) {
                // Every overlay of that name is drawn, as draw() does; drawPicture()
                // asks them for their pictures, beside the other frames' drawing.
                const auto ofLayer = [&](const RenderOverlay& o) { return o.name == layer.overlay && o.paint; };
                titlesOnly = std::all_of(graph->overlays.begin(), graph->overlays.end(),
                                         [&](const RenderOverlay& o) { return !ofLayer(o) || o.pieces; });
                if (titlesOnly)
                    overlays.append(layer.overlay);
                continue;
            }
            // Overlays lie over the titles: one below a title is drawn the long way.
            if (!overlays.isEmpty()) {
                titlesOnly = false;
                break;
            }
            const auto title = graph->clips.constFind(layer.clipId);
            titlesOnly = layer.kind == FrameLayerKind::title && title != graph->clips.constEnd()
                && titleDrawsAsIs(*title, layer.clipFrame);
            if (!titlesOnly)
                break;
            const TitlePicture picture = titlePicture(*title, context(*title, layer.clipFrame));
            titlesOnly = picture.key != 0;
            if (titlesOnly && !picture.ink.isEmpty())
                titles.append({picture.picture, picture.ink});
        }
        const auto clip = graph->clips.constFind(layers.front().clipId);
        if (titlesOnly && clip != graph->clips.constEnd() && showsUntouched(*clip, layers.front())) {
            prepared.decoded = decodeUntouched(*clip, layers.front(), frame);
            if (!prepared.decoded.isNull()) {
                prepared.titlesOnDecoded = std::move(titles);
                prepared.overlaysOnDecoded = std::move(overlays);
                return true;
            }
        }
        return false;
    }

    // Decodes the source pictures of the frame's layers (`prepared.layers` made).
    void decodeSources(Prepared& prepared, qint64 frame)
    {
        // The source pictures first: each layer reads its own decoder, so stacked
        // layers decode side by side and a frame waits for its slowest layer rather
        // than for the sum of them.
        struct Decode {
            const RenderClip* clip = nullptr;
            qint64 clipFrame = 0;
            qint64 lane = 0;
            int side = 0;
            QImage* into = nullptr;
            QString failure;
        };
        std::vector<Decode> decodes;
        for (PreparedLayer& p : prepared.layers) {
            forEachSource(p.layer, frame, [&](const RenderClip& rc, qint64 clipFrame, bool outgoing, int side) {
                if (!outgoing && p.layer.kind == FrameLayerKind::source) {
                    p.picture = decodedAsNeighbour(rc, clipFrame, p.layer.lane);
                    if (!p.picture.isNull())
                        return;
                    // A picture whose nodes take its neighbours is read with them, through
                    // their decoder: a decoder of its own would give it alone and lie idle
                    // after, having read ahead of it (with frame threads, a decoder has
                    // as many pictures on their way as it has threads before the first
                    // comes out), and the neighbours' decoder would read it again.
                    if (!rc.missing && State::neighbourFramesOf(rc) > 0) {
                        decodeEarlierNeighbours(rc, clipFrame, p.layer.lane);
                        side = kNeighbourSide;
                    }
                }
                decodes.push_back({&rc, clipFrame, p.layer.lane, side, outgoing ? &p.fromPicture : &p.picture, {}});
            });
        }
        // Side by side only when no two share a decoder; the decoders are made here, so
        // the decoding threads only look them up.
        std::set<DecoderKey> keys;
        bool distinct = true;
        for (const Decode& job : decodes)
            distinct = keys.insert(DecoderKey{job.clip->filePath, job.lane, job.side}).second && distinct;
        layersTogether = std::max(1, int(keys.size()));
        for (const Decode& job : decodes) {
            if (!job.clip->missing)
                decoderOf(DecoderKey{job.clip->filePath, job.lane, job.side});
        }
        const auto decodeOne = [&](int i) {
            Decode& job = decodes[size_t(i)];
            *job.into = decode(*job.clip, job.clipFrame, job.lane, job.side, job.failure);
        };
        if (distinct && decodes.size() > 1) {
            WorkPools::shareRuns(int(decodes.size()), decodeOne);
        } else {
            for (size_t i = 0; i < decodes.size(); ++i)
                decodeOne(int(i));
        }
        for (const Decode& job : decodes) {
            if (!job.failure.isEmpty())
                prepared.failure = job.failure;
        }
    }

    // The picture of the timeline `clip` nests at the clip's frame `clipFrame`. The
    // nested timeline runs at the clip's own speed and direction (the frames its
    // sound is read from), its frames in between made as an ordinary clip's are.
    QImage nestedPicture(const RenderClip& clip, qint64 clipFrame, RenderGraphRenderer& renderer, Prepared& prepared)
    {
        const auto drawn = [&](qint64 frame) {
            Prepared inner = renderer.prepare(frame);
            if (prepared.failure.isEmpty())
                prepared.failure = inner.failure;
            return renderer.draw(inner);
        };
        if (clip.time.isPlain())
            return drawn(clipFrame + clip.clip.sourceInFrame);
        return RetimedFrames::at(
            clip.time, clipFrame, [&](double at) { return drawn(qint64(std::floor(at))); }, flow, readAheadFrames > 0,
            QStringLiteral("%1|nested").arg(clip.clip.id));
    }

    // What each layer's nodes take beside its picture, and the pictures of nested
    // timelines.
    void prepareLayers(Prepared& prepared)
    {
        for (PreparedLayer& p : prepared.layers) {
            const FrameLayer& layer = p.layer;
            const auto clip = graph->clips.constFind(layer.clipId);
            if (clip == graph->clips.constEnd())
                continue;
            if (layer.kind == FrameLayerKind::source) {
                prepareExtras(*clip, p);
            } else if (layer.kind == FrameLayerKind::compound) {
                const auto nested = graph->compounds.constFind(layer.clipId);
                if (nested != graph->compounds.constEnd()) {
                    auto& renderer = compounds[layer.clipId];
                    if (!renderer) {
                        renderer = std::make_unique<RenderGraphRenderer>(*nested, size);
                        renderer->setForViewer(forViewer);
                        renderer->setFramesDrawnAtOnce(framesDrawnAtOnce);
                    }
                    p.picture = WorkingFrame::fromPicture(nestedPicture(*clip, layer.clipFrame, *renderer, prepared));
                }
            }
        }
    }

    // A frame of mosaic cells, with the overlays over it; none when the frame is not one.
    std::optional<QImage> mosaicFrame(const Prepared& prepared) const
    {
        auto mosaic = MosaicCells::drawn(prepared.layers, *graph, size);
        if (!mosaic)
            return std::nullopt;
        // The cells are the picture; overlays still go over it.
        for (const PreparedLayer& p : prepared.layers) {
            for (const RenderOverlay& overlay : graph->overlays) {
                if (p.layer.kind == FrameLayerKind::overlay && overlay.name == p.layer.overlay && overlay.paint) {
                    QPainter painter(&*mosaic);
                    overlay.paint(painter, size, prepared.frame);
                }
            }
        }
        return mosaic;
    }

    // A source layer drawn onto `target`: with effects in the working format
    // (`working`) on its own frame first, which is the target itself when nothing
    // lies there yet (`clear`).
    void drawSourceLayer(QImage& target, const RenderClip& rc, const PreparedLayer& p, const NodeContext& ctx,
                         bool working, bool clear) const
    {
        const FrameLayer& layer = p.layer;
        if (!working) {
            drawSource(target, rc, p.picture, layer.clipFrame, ctx, EffectNodeRegistry::shared());
            return;
        }
        // Its own frame, made and keyed in the working format, then laid over
        // what lies beneath in bands side by side.
        const QImage placed = placedLayer(rc, p.picture, layer.clipFrame, &p);
        if (placed.size() == size && clear) {
            target = BlendFormulas::overTransparent(placed);
            return;
        }
        if (target.isNull())
            target = WorkingFrame::transparent(size);
        if (placed.size() == size && target.size() == size)
            BlendFormulas::compositeOnto(target, placed, BlendFormula::normal, 1.0);
        else
            LayerNodes::drawPlaced(target, placed, ClipPlacement::of({}, QSizeF(size), QSizeF(size), QSizeF(size)));
    }

    // A transition's two sides mixed onto `target` (`drawn`: something lies below;
    // `intoBlack`: it has no incoming clip).
    void drawTransition(QImage& target, const RenderClip& rc, const PreparedLayer& p, const NodeContext& ctx,
                        bool drawn, bool intoBlack) const
    {
        const FrameLayer& layer = p.layer;
        const auto from = graph->clips.constFind(layer.fromClipId);
        if (from == graph->clips.constEnd())
            return;
        const QImage a = placedLayer(*from, p.fromPicture, layer.fromClipFrame);
        const QImage b = intoBlack ? TransitionNodes::black(size) : placedLayer(rc, p.picture, layer.clipFrame);
        NodeContext mix = ctx;
        mix.progress = layer.progress;
        const QImage mixed =
            TransitionNodes::mix(EffectNodeRegistry::shared(), layer.transitionType, from->clip, a, b, mix);
        // Drawn over nothing, the mix is the canvas.
        if (!drawn && mixed.size() == size)
            target = WorkingFrame::fromPicture(mixed);
        else
            LayerNodes::drawPlaced(target, mixed, ClipPlacement::of({}, QSizeF(size), QSizeF(size), QSizeF(size)));
    }

    // An adjustment layer: its effects change everything below it on `canvas`; its
    // opacity mixes the change in.
    void drawAdjustment(QImage& canvas, const RenderClip& rc, const NodeContext& ctx, qint64 clipFrame) const
    {
        const EffectNodeRegistry& registry = EffectNodeRegistry::shared();
        QImage below = WorkingFrame::toOutput(canvas);
        below = LayerNodes::applyEffects(below, rc.clip.details().effects, true, ctx, registry);
        QImage changed =
            LayerNodes::applyEffects(WorkingFrame::fromPicture(below), rc.clip.details().effects, false, ctx, registry);
        const double opacity = ClipPlacement::drawable(motionAt(rc, clipFrame), QSizeF(size)).opacity;
        canvas = LayerNodes::crossDissolve(canvas, WorkingFrame::fromPicture(changed), opacity);
    }
};

RenderGraphRenderer::RenderGraphRenderer(std::shared_ptr<const RenderGraph> graph, QSize frameSize)
    : d(std::make_unique<State>())
{
    d->graph = graph ? std::move(graph) : std::make_shared<const RenderGraph>();
    d->size = frameSize.isEmpty() ? d->graph->projectSize : frameSize;
    if (d->size.isEmpty())
        d->size = QSize(16, 16);
}

RenderGraphRenderer::~RenderGraphRenderer() = default;

QSize RenderGraphRenderer::frameSize() const
{
    return d->size;
}

const RenderGraph& RenderGraphRenderer::graph() const
{
    return *d->graph;
}

RenderGraphRenderer::Prepared RenderGraphRenderer::prepare(qint64 frame, bool keepDecoded)
{
    Prepared prepared;
    prepared.frame = frame;
    d->closeUnneeded(frame);
    const QList<FrameLayer> layers = d->graph->plan.layersAt(frame);
    if (keepDecoded && !layers.isEmpty() && layers.front().kind == FrameLayerKind::source
        && d->prepareUntouched(prepared, layers, frame))
        return prepared;
    for (const FrameLayer& layer : layers)
        prepared.layers.emplace_back().layer = layer;
    d->decodeSources(prepared, frame);
    d->prepareLayers(prepared);
    if (d->readAheadFrames > 0)
        d->readAhead(frame);
    return prepared;
}

void RenderGraphRenderer::setReadAhead(int frames)
{
    frames = std::max(0, frames);
    if (frames == d->readAheadFrames)
        return;
    d->readAheadFrames = frames;
    if (frames == 0) {
        for (auto& [key, decoder] : d->decoders)
            decoder.stopReadingAhead();
    }
}

qint64 RenderGraphRenderer::picturesDecoded() const
{
    qint64 total = d->closedPictures;
    for (const auto& [key, decoder] : d->decoders)
        total += decoder.picturesDecoded();
    for (const auto& [id, compound] : d->compounds)
        total += compound->picturesDecoded();
    return total;
}

int RenderGraphRenderer::decodersOpen() const
{
    int open = int(d->decoders.size());
    for (const auto& [id, compound] : d->compounds)
        open += compound->decodersOpen();
    return open;
}

void RenderGraphRenderer::setForViewer(bool viewer)
{
    // Neighbours decoded for the other use are converted as that one wanted, and are
    // drawn as pictures of their own frames too.
    if (viewer != d->forViewer)
        d->recent.clear();
    d->forViewer = viewer;
    for (auto& [key, decoder] : d->decoders)
        decoder.setPreviewConversion(d->previewConverts(key));
    for (auto& [id, compound] : d->compounds)
        compound->setForViewer(viewer);
}

void RenderGraphRenderer::setForEncoder(bool encoder)
{
    d->forEncoder = encoder;
}

void RenderGraphRenderer::setFramesDrawnAtOnce(int frames)
{
    d->framesDrawnAtOnce = std::max(1, frames);
    for (auto& [id, compound] : d->compounds)
        compound->setFramesDrawnAtOnce(d->framesDrawnAtOnce);
}

QImage RenderGraphRenderer::draw(const Prepared& prepared) const
{
    Q_ASSERT_X(prepared.decoded.isNull(), "RenderGraphRenderer::draw", "a decoded frame is drawn by drawPicture");
    if (!prepared.decoded.isNull())
        return {};
    const RenderGraph& graph = *d->graph;
    if (auto mosaic = d->mosaicFrame(prepared))
        return *mosaic;
    const EffectNodeRegistry& registry = EffectNodeRegistry::shared();
    // An opaque full-frame picture at the bottom is the canvas; alone, it is the
    // frame (a plain cut exports without touching its pixels).
    qsizetype first = 0;
    QImage canvas;
    if (!prepared.layers.isEmpty()) {
        const QImage base = d->opaqueBase(prepared.layers.front());
        if (!base.isNull() && prepared.layers.size() == 1)
            return base.format() == QImage::Format_RGB32 ? base : base.convertToFormat(QImage::Format_RGB32);
        if (!base.isNull()) {
            canvas = WorkingFrame::fromPicture(base);
            first = 1;
        }
    }
    // Until a layer is drawn the canvas is not made: the lowest layer drawn on a
    // frame of its own can be the canvas (see overTransparent()).
    const auto made = [&]() -> QImage& {
        if (canvas.isNull())
            canvas = WorkingFrame::transparent(d->size);
        return canvas;
    };
    for (qsizetype i = first; i < prepared.layers.size(); ++i) {
        const PreparedLayer& p = prepared.layers[i];
        const bool drawn = i > 0; // something may lie below
        const FrameLayer& layer = p.layer;
        if (layer.kind == FrameLayerKind::overlay) {
            for (const RenderOverlay& overlay : graph.overlays) {
                if (overlay.name == layer.overlay && overlay.paint) {
                    QPainter painter(&made());
                    overlay.paint(painter, d->size, prepared.frame);
                }
            }
            continue;
        }
        const bool intoBlack = layer.kind == FrameLayerKind::transition && layer.clipId.isEmpty();
        const auto clip = graph.clips.constFind(intoBlack ? layer.fromClipId : layer.clipId);
        if (clip == graph.clips.constEnd())
            continue;
        const RenderClip& rc = *clip;
        const NodeContext ctx = d->context(rc, layer.clipFrame, &p);
        // A layer with a blend mode other than normal is drawn on its own
        // transparent frame (its opacity in its alpha), then blended onto what lies
        // beneath.
        const BlendFormula formula = layerBlend(rc.clip, layer.kind);
        if (layer.kind == FrameLayerKind::source) {
            // A picture that lands pixel for pixel blends straight onto what lies
            // beneath, its opacity as its alpha: no frame of its own to draw it on.
            if (const auto plain = d->plainPicture(rc, p.picture, layer.clipFrame, &p, false)) {
                BlendFormulas::compositeOnto(made(), plain->picture, formula, plain->opacity);
                continue;
            }
        }
        const bool working =
            layer.kind == FrameLayerKind::source
            && std::any_of(rc.clip.details().effects.begin(), rc.clip.details().effects.end(), [&](const Effect& e) {
                   const EffectNode* n = e.enabled ? registry.find(e.type) : nullptr;
                   return n && n->kernel && n->role == EffectNode::Role::effect && !n->needs().onDecodedPicture;
               });
        QImage blended;
        if (formula != BlendFormula::normal && drawn)
            blended = WorkingFrame::transparent(d->size);
        // Nothing drawn yet: a layer on its own frame becomes the canvas itself.
        const bool clear = !blended.isNull() || canvas.isNull();
        if (!working || !blended.isNull())
            made();
        QImage& target = blended.isNull() ? canvas : blended;
        switch (layer.kind) {
        case FrameLayerKind::source: d->drawSourceLayer(target, rc, p, ctx, working, clear); break;
        case FrameLayerKind::transition: d->drawTransition(target, rc, p, ctx, drawn, intoBlack); break;
        case FrameLayerKind::title: d->drawTitle(target, rc, d->titlePicture(rc, ctx), layer.clipFrame); break;
        case FrameLayerKind::generator: {
            const QImage picture = d->generated(rc, layer.clipFrame);
            if (!picture.isNull())
                d->drawFrameSized(target, rc, picture, layer.clipFrame);
            break;
        }
        case FrameLayerKind::compound:
            if (!p.picture.isNull())
                d->drawFrameSized(target, rc, p.picture, layer.clipFrame);
            break;
        case FrameLayerKind::adjustment: d->drawAdjustment(canvas, rc, ctx, layer.clipFrame); break;
        case FrameLayerKind::overlay: break;
        }
        if (!blended.isNull())
            BlendFormulas::compositeOnto(canvas, blended, formula, 1.0);
    }
    return WorkingFrame::toOutput(made());
}

VideoPicture RenderGraphRenderer::drawPicture(const Prepared& prepared) const
{
    if (!prepared.decoded.isNull()) {
        VideoPicture picture = prepared.decoded;
        for (const auto& [title, ink] : prepared.titlesOnDecoded) {
            picture = picture.withOverlay(title, ink);
            if (picture.isNull())
                return picture; // no picture rather than one without its titles
        }
        for (const QString& name : prepared.overlaysOnDecoded) {
            for (const RenderOverlay& overlay : d->graph->overlays) {
                if (overlay.name != name || !overlay.paint || !overlay.pieces)
                    continue;
                for (const auto& [image, at] : overlay.pieces(d->size, prepared.frame)) {
                    picture = picture.withOverlay(image, QRect(at, image.size()));
                    if (picture.isNull())
                        return picture;
                }
            }
        }
        return picture;
    }
    // A picture a node made from code values goes with them when it reaches the
    // frame as it is.
    QImage image = draw(prepared);
    if (VideoPicture coded = CodedPictures::take(image); !coded.isNull())
        return coded;
    return VideoPicture(std::move(image));
}

QImage RenderGraphRenderer::renderFrame(qint64 frame)
{
    return draw(prepare(frame));
}

} // namespace oryn
