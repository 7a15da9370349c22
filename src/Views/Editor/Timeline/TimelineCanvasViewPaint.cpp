/*
 * Paints the timeline by gathering the view's state into one CanvasPaintInputs, then drawing
 * background, ruler, clips, animation strips and overlays in that order. A clip takes one of three
 * routes: a picture shared by narrow clips that look alike, a cached picture of its own, or direct
 * drawing when it is very wide or being adjusted. Media that is not cached yet is requested
 * through the callbacks in the inputs, and its arrival changes a clip's stamp so that its picture
 * is made again. The rows of the context menu are put together here too.
 */
#include "Views/Editor/Timeline/TimelineCanvasView.h"

#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/TimelineViewState.h"
#include "Media/ThumbnailCache.h"
#include "Media/WaveformCache.h"
#include "TimelineCanvas/CanvasMotion.h"
#include "Views/Editor/Timeline/TimelineCanvasPainter.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

// Clips wider than this are drawn straight into the view (only their visible
// part) instead of through a cached picture.
constexpr double kMaxPictureWidth = 2048;
/// Pictures kept at least; a view showing more clips than that at once keeps twice
/// as many as it shows, or each paint would draw every clip's picture again.
constexpr qsizetype kMaxPictures = 4096;
/// Pictures of narrow clips, each shared by every clip that looks the same.
constexpr qsizetype kMaxNarrowPictures = 1024;

/// The waveform cache's key for a clip's sound: an audio asset's own, a video's
/// sound track under "_audio".
QString waveformKey(const QHash<QString, MediaAsset>& assets, const QString& assetID)
{
    const auto asset = assets.constFind(assetID);
    // An ID with no known asset is used unchanged. For example, "a1" stays "a1" for an audio asset
    // and becomes "a1_audio" for one of another type.
    const bool audioAsset = asset != assets.cend() && asset->type == NLEMediaAssetType::audio;
    return audioAsset || asset == assets.cend() ? assetID : assetID + QStringLiteral("_audio");
}

/// Which cached filmstrip and waveform a clip's picture draws: the lists' storage
/// changes when one arrives or is evicted, so media that arrives for one asset
/// redraws the pictures of that asset's clips and keeps every other picture.
size_t mediaStamp(const ThumbnailCache* thumbnails, const WaveformCache* waveforms,
                  const QHash<QString, MediaAsset>& assets, const Clip& clip)
{
    if (!clip.assetId)
        return 0;
    // A filmstrip or waveform that is not cached counts as 0, so its arrival changes the stamp.
    // Both lookups only read the caches and start no loading.
    quintptr frames = 0, samples = 0;
    if (thumbnails)
        if (const auto it = thumbnails->cache().constFind(*clip.assetId); it != thumbnails->cache().cend())
            frames = quintptr(it->constData()) ^ quintptr(it->size());
    // The key has to be the one the samples callback loads under, or an arriving waveform would go
    // unnoticed.
    if (waveforms)
        if (const auto it = waveforms->cache().constFind(waveformKey(assets, *clip.assetId));
            it != waveforms->cache().cend())
            samples = quintptr(it->constData()) ^ quintptr(it->size());
    return qHashMulti(0, frames, samples);
}

/// What a clip's picture shows: the clip but where it sits. A ripple moves every
/// later clip; their pictures stay as they were and are only drawn elsewhere.
size_t pictureHash(const Clip& clip)
{
    // Such a clip already equals its placed copy, so it is hashed directly and the copy is saved.
    if (clip.timelineStartFrame == 0 && !clip.connectionFrame)
        return qHash(clip);
    // A clip moved from frame 120 to 200 is hashed at frame 0 both times, so its picture is kept.
    Clip placed = clip;
    placed.timelineStartFrame = 0;
    placed.connectionFrame.reset();
    return qHash(placed);
}

} // namespace

// Fills the inputs for one paint. Many fields point straight at the view's members instead of
// copying them, so the inputs must not outlive the paint or a change to those members.
void TimelineCanvasView::fillPaintInputs(CanvasPaintInputs& in) const
{
    in.timeline = &m_timeline;
    in.layout = &m_layout;
    in.geometry = &geometry();
    in.ppf = m_ppf;
    in.contentWidth = CanvasLayout::contentWidth(m_timelineFrames, m_ppf);
    in.playhead = m_playhead;
    in.skimmer = m_appearance.showSkimmer ? m_skimmer : std::nullopt;
    in.selected = &m_selected;
    in.missingAssets = &m_appearance.missingAssetIDs;
    in.tool = m_tool;
    in.subMode = m_subMode;
    in.inPoint = m_store.inPoint();
    in.outPoint = m_store.outPoint();
    in.beats = &m_store.beatMarkerFrames();
    in.showWaveforms = m_appearance.showWaveforms;
    in.showThumbnails = m_appearance.showThumbnails;
    in.showClipNames = m_appearance.showClipNames;
    in.showAudioAnimation = m_store.viewState().showAudioAnimation();
    in.audioParameter = m_store.viewState().audioAnimationParameter();
    in.showVideoAnimation = m_store.viewState().showVideoAnimation();
    in.videoParameter = m_store.viewState().videoAnimationParameter();
    in.anySolo = m_anySolo;
    in.anyStoryGroups = m_hasStoryGroups;
    in.anyDetachedAudio = m_hasDetachedAudio;
    in.playheadColor = m_appearance.playheadColor;
    in.isPlaying = isPlaying();
    // Progress runs from m_glowStart, which is reset when playback starts or stops; 1.0 is used
    // once no tint is running.
    in.playheadTint = m_tinting ? CanvasMotion::playheadTintProgress(m_scheduler->now() - m_glowStart) : 1.0;
    in.glowOpacity = CanvasMotion::glowOpacity(m_scheduler->now() - m_glowStart);
    in.shimmerPhase = CanvasMotion::shimmerPhase(m_scheduler->now() - m_shimmerStart);
    in.loopRange = loopRange();
    auto* self = const_cast<TimelineCanvasView*>(this);
    // Returns the cached filmstrip, or null after asking for it to be loaded, so a paint never
    // waits for media. Audio assets are not asked for. The pointer leads into the cache and is
    // meant for immediate use.
    in.frames = [self](const Clip& clip) -> const QList<QImage>* {
        if (!self->m_thumbnails || !clip.assetId)
            return nullptr;
        const auto it = self->m_thumbnails->cache().constFind(*clip.assetId);
        if (it != self->m_thumbnails->cache().cend())
            return &*it;
        const auto asset = self->m_assets.constFind(*clip.assetId);
        if (asset != self->m_assets.cend() && asset->type != NLEMediaAssetType::audio)
            self->m_thumbnails->load(asset->id, QUrl::fromLocalFile(asset->filePath));
        return nullptr;
    };
    in.samples = [self](const Clip& clip) -> const QList<float>* {
        if (!self->m_waveforms || !clip.assetId)
            return nullptr;
        const auto asset = self->m_assets.constFind(*clip.assetId);
        // A video's sound is loaded from the video's own file but kept under the suffixed key,
        // apart from its filmstrip.
        const QString key = waveformKey(self->m_assets, *clip.assetId);
        const auto it = self->m_waveforms->cache().constFind(key);
        if (it != self->m_waveforms->cache().cend())
            return &*it;
        if (asset != self->m_assets.cend())
            self->m_waveforms->load(key, QUrl::fromLocalFile(asset->filePath));
        return nullptr;
    };
    in.qualityScore = [self](const Clip& clip) -> std::optional<double> {
        const auto& reports = self->m_store.analysis().clipQualityReports();
        const auto it = reports.constFind(clip.id);
        if (it == reports.cend())
            return std::nullopt;
        // The score is the mean of three parts. Sharpness 0.8 and stability 0.6 give (0.8 + 0.6 +
        // 1.0) / 3 = 0.8 with normal exposure, and about 0.62 with any other.
        const double e = it->exposure == ExposureFlag::normal ? 1.0 : 0.45;
        return (it->sharpness + it->stability + e) / 3;
    };
    in.span = [self](const Clip& clip) -> SourceSpan {
        if (!clip.assetId)
            return {};
        const auto asset = self->m_assets.constFind(*clip.assetId);
        // The rate is tested as "not above zero", which also turns away NaN before the division
        // below.
        if (asset == self->m_assets.cend() || asset->durationFrames <= 0 || !(asset->frameRate > 0))
            return {};
        // Source frames count at the timeline's rate.
        const double frames = double(asset->durationFrames) / asset->frameRate * self->m_timeline.frameRate;
        // For example, 250 frames at 25 a second last 10 seconds, which is 300 frames on a
        // timeline running at 30.
        return MediaStripMath::sourceSpan(clip, qint64(std::llround(frames)));
    };
    // m_drag holds one kind of drag at a time, so at most one of the drag previews below is
    // filled. A moved clip keeps its place in the geometry and is only drawn shifted sideways.
    if (m_drag == Drag::clipBody && m_dragActive) {
        in.draggingClipID = m_dragClipID;
        in.dragOffsetX = m_currentContent.x() - m_pressContent.x();
    }
    // Trim, fade and volume drags work out a preview value from the distance since the press and
    // leave the timeline untouched. The lookup by ID skips the preview if the clip is no longer
    // there.
    if (m_drag == Drag::clipEdge && m_dragActive) {
        if (const Clip* c = clipByID(m_dragClipID))
            in.trimDrag = std::make_tuple(
                m_dragClipID, m_dragEdge,
                CanvasGestures::edgeDragFrame(*c, m_dragEdge, m_currentContent.x() - m_pressContent.x(), m_ppf));
    }
    if (m_drag == Drag::fade && m_dragActive) {
        if (const Clip* c = clipByID(m_dragClipID))
            in.fadeDrag = std::make_tuple(
                m_dragClipID, m_dragFadeIn,
                CanvasGestures::fadeDragFrames(*c, m_dragFadeIn, m_currentContent.x() - m_pressContent.x(), m_ppf));
    }
    if (m_drag == Drag::volume && m_dragActive) {
        if (const Clip* c = clipByID(m_dragClipID))
            in.volumeDrag = std::make_pair(
                m_dragClipID,
                CanvasGestures::volumeDragValue(c->details().audio.volume, m_currentContent.y() - m_pressContent.y()));
    }
    // Normalized because a band pulled up or to the left would have a negative size.
    if (m_drag == Drag::rubberBand && m_dragActive)
        in.rubberBand = QRectF(m_pressContent, m_currentContent).normalized();
    in.bladeCursorX = m_bladeCursorX;
    in.rulerHoverX = m_rulerHoverX;
    in.trimHover = m_trimHover;
}

void TimelineCanvasView::paintEvent(QPaintEvent* event)
{
    QPainter p(viewport());
    // From here on everything is in content coordinates. Scrolled by 500, a repaint of x 0 to 300
    // in the viewport exposes 500 to 800 of the content.
    const QPointF offset(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const QRectF exposed = QRectF(event->rect()).translated(offset);
    p.translate(-offset);
    p.setClipRect(exposed);
    CanvasPaintInputs in;
    fillPaintInputs(in);
    p.setRenderHint(QPainter::Antialiasing, true);
    TimelineCanvasPainter::paintBackground(p, in, exposed);
    TimelineCanvasPainter::paintRuler(p, in, exposed);

    const qreal dpr = p.device()->devicePixelRatioF();
    qsizetype painted = 0, redrawn = 0;
    // A dragged clip is listed at its old place, so the search reaches back by the drag distance.
    // With 500 to 800 exposed, a drag of +100 searches 400 to 800 and a drag of -100 searches 500
    // to 900.
    const QList<qsizetype> visible = geometry().entriesInXRange(exposed.left() - std::max(0.0, in.dragOffsetX),
                                                                exposed.right() - std::min(0.0, in.dragOffsetX));
    // With 3000 clips in range the limit rises from 4096 to 6000.
    const qsizetype pictureLimit = std::max(kMaxPictures, 2 * visible.size());
    for (qsizetype e : visible) {
        const ClipBox& box = geometry().entries()[e];
        const Clip& clip = *clipAt(e);
        QRectF r = box.rect;
        if (clip.id == in.draggingClipID)
            r.translate(in.dragOffsetX, 0);
        // Drops what only the widened search brought in.
        if (!r.intersects(exposed))
            continue;
        ++painted;
        const bool dimmed = TimelineCanvasPainter::isDimmed(in, clip);
        // A clip whose fade is being dragged or whose edge is hovered changes with the pointer.
        // Neither state is part of a cache key, so such a clip skips both caches.
        const bool live =
            (in.fadeDrag && std::get<0>(*in.fadeDrag) == clip.id) || (in.trimHover && in.trimHover->first == clip.id);
        // Dimming is painter opacity and not part of the picture, so a clip can dim and brighten
        // without being drawn again.
        p.setOpacity(dimmed ? 0.35 : 1.0);
        std::optional<NarrowClipLook> look;
        if (!live)
            look = TimelineCanvasPainter::narrowLook(in, clip, r.size());
        if (look) {
            // Too narrow to show more than its fill and marks: one picture serves every
            // clip that looks the same, drawn once however many clips share it.
            look->devicePixelRatio = dpr;
            // The look itself is the key, screen scale included, and no clip ID is involved.
            auto it = m_narrowPictures.constFind(*look);
            if (it == m_narrowPictures.cend()) {
                // A full cache is emptied as a whole. That invalidates the iterator, which is why
                // it is taken anew from the insert.
                if (m_narrowPictures.size() >= kMaxNarrowPictures)
                    m_narrowPictures.clear();
                it = m_narrowPictures.insert(*look, TimelineCanvasPainter::clipPicture(in, clip, r.size(), dpr));
                ++redrawn;
            }
            p.drawPixmap(r.topLeft(), *it);
        } else if (r.width() <= kMaxPictureWidth && !live) {
            // Media arriving for a clip too small to show it leaves its picture as it was.
            const bool showsMedia = TimelineCanvasPainter::drawsFilmstrip(in, clip, r.size())
                || TimelineCanvasPainter::drawsWaveform(in, clip, r.size());
            // Whatever changes a clip's picture has to be part of this stamp. An input left out
            // would let the cached picture go on showing the old state.
            const size_t stamp =
                qHashMulti(pictureHash(clip), r.width(), r.height(), m_selected.contains(clip.id), dpr, int(m_tool),
                           int(m_subMode), m_appearance.showClipNames, m_appearance.showThumbnails,
                           m_appearance.showWaveforms, m_appearance.missingAssetIDs.size(),
                           showsMedia ? mediaStamp(m_thumbnails, m_waveforms, m_assets, clip) : size_t(0));
            auto it = m_pictures.find(clip.id);
            if (it == m_pictures.end() || it->stamp != stamp) {
                if (m_pictures.size() > pictureLimit)
                    m_pictures.clear();
                // Inserting under the same clip ID replaces the outdated picture, so each clip
                // holds one at most.
                it = m_pictures.insert(clip.id, {stamp, TimelineCanvasPainter::clipPicture(in, clip, r.size(), dpr)});
                ++redrawn;
            }
            p.drawPixmap(r.topLeft(), it->pixmap);
        } else {
            p.save();
            p.translate(r.topLeft());
            // The last two arguments give the exposed span in the clip's own coordinates: with
            // 5000 to 6000 exposed and the clip starting at 1000, they are 4000 and 5000.
            TimelineCanvasPainter::paintClip(p, in, clip, r.size(), exposed.left() - r.left(),
                                             exposed.right() - r.left());
            p.restore();
        }
        if (clip.details().aiGenerated.value_or(false)) {
            // Drawn over the cached picture: the outline pulses while the picture stays.
            p.save();
            p.translate(r.topLeft());
            TimelineCanvasPainter::paintAIOutline(p, r.size(), in.shimmerPhase);
            p.restore();
        }
        // Restored so that a dimmed clip does not fade the strips and overlays drawn later.
        p.setOpacity(1.0);
    }
    // A second pass, so that the strips lie above all the clips and no neighbour painted later
    // covers them. Video strips need a selected clip that is not a gap; audio strips ignore the
    // selection.
    for (qsizetype e : visible) {
        const Clip& clip = *clipAt(e);
        if (in.showVideoAnimation && m_selected.contains(clip.id) && !ClipKind::isGap(clip.type))
            TimelineCanvasPainter::paintVideoStrip(p, in, clip);
        if (in.showAudioAnimation
            && (ClipKind::isVideo(clip.type) || ClipKind::isAudio(clip.type) || ClipKind::isCompound(clip.type)))
            TimelineCanvasPainter::paintAudioStrip(p, in, clip);
    }
    TimelineCanvasPainter::paintOverlays(p, in, exposed);
    // These describe the latest paint only. Clips drawn directly count as painted but not as
    // redrawn pictures.
    m_lastPaintedClips = painted;
    m_lastRedrawnPictures = redrawn;
    reportVisibleFilmstrips();
}

void TimelineCanvasView::reportVisibleFilmstrips()
{
    if (!m_thumbnails)
        return;
    // The whole viewport, not just the part repainted: a filmstrip still loading for a
    // clip scrolled (or edited) out of sight is no longer wanted by this view.
    const double left = horizontalScrollBar()->value();
    // A set, so several clips cut from one asset report it once.
    QSet<QString> shown;
    for (qsizetype e : geometry().entriesInXRange(left, left + viewport()->width())) {
        const Clip& clip = *clipAt(e);
        if (clip.assetId)
            shown.insert(*clip.assetId);
    }
    m_thumbnails->setVisibleAssets(this, shown);
}

QList<ClipMenuEntry> TimelineCanvasView::contextMenuModel(const QString& clipID) const
{
    const Clip* clip = clipByID(clipID);
    // An unknown clip gives an empty list, which contextMenuEvent takes as no menu to show.
    if (!clip)
        return {};
    // Without a timeline there is no frame rate to read, so 30 is used.
    ClipMenuContext context{m_appearance.missingAssetIDs, m_tool, m_appearance.hasCopiedAttributes, m_selected,
                            m_hasTimeline ? m_timeline.frameRate : 30.0};
    QList<ClipMenuEntry> menu = ClipContextMenu::build(*clip, context);
    // Availability comes from canPerform, the same check performContextAction makes when a row is
    // picked.
    ClipContextMenu::applyAvailability(menu, [this](const ClipContextAction& a) { return canPerform(a); });
    return menu;
}

} // namespace oryn
