/*
 * Turns a timeline into a vertical stack of lanes and converts between pointer positions, lanes
 * and frames. makeLayout derives the lanes, by layer or by audio role, scales them, sums their
 * heights and hands the result to fitToHeight, which fills in the offsets and the total height.
 * The TLCanvasLayout queries then walk that lane list downwards from lanesTop(), so their answers
 * depend on both steps having run. The horizontal helpers at the end do not use the lanes at all.
 */
#include "TimelineCanvas/CanvasLayout.h"

#include "Core/Engine/Timeline/TimelineEngine.h"
#include "Core/Models/TextCase.h"
#include "Core/Models/Timecode.h"
#include "Core/Models/Timeline/Clip.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Models/Timeline/Timeline.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

template <class F>
void forEachClip(const Timeline& timeline, F&& f)
{
    for (const Clip& c : timeline.primaryStoryline)
        f(c);
    for (const Clip& c : timeline.connectedClips)
        f(c);
}

QString videoLabel(qint64 layer)
{
    if (layer == 1)
        return QStringLiteral("B-Roll");
    if (layer == 2)
        return QStringLiteral("Overlay");
    return QStringLiteral("Titles");
}

QString audioLabel(qint64 layer)
{
    if (layer == -1)
        return QStringLiteral("Dialog");
    if (layer == -2)
        return QStringLiteral("Music");
    // Negating the layer gives the number shown, so layer -3 reads "Audio 3".
    return QStringLiteral("Audio %1").arg(-layer);
}

// Unlisted keys all share rank 99, which puts them after the listed ones and leaves their order to
// the caller's tie-break.
int roleRank(const QString& key)
{
    static const QStringList ranked = {QStringLiteral("dialogue"), QStringLiteral("music"), QStringLiteral("sfx"),
                                       QStringLiteral("broll"), QStringLiteral("caption")};
    const auto i = ranked.indexOf(key);
    return i < 0 ? 99 : int(i);
}

QString roleLabel(const QString& key)
{
    // "title" has a name here but no rank in roleRank, so a title role lane sorts among the
    // unlisted keys.
    static const QHash<QString, QString> names = {
        {QStringLiteral("dialogue"), QStringLiteral("Dialogue")},
        {QStringLiteral("music"), QStringLiteral("Music")},
        {QStringLiteral("sfx"), QStringLiteral("SFX")},
        {QStringLiteral("broll"), QStringLiteral("B-Roll Audio")},
        {QStringLiteral("caption"), QStringLiteral("Captions")},
        {QStringLiteral("title"), QStringLiteral("Titles")},
    };
    return names.value(key, TextCase::capitalizedWords(key));
}

TimelineLane primaryLane()
{
    return {0, QStringLiteral("Primary"), true, SemanticTrackKind::video, std::nullopt};
}

} // namespace

double TLCanvasLayout::layerTop(qint64 layer) const
{
    double y = lanesTop();
    for (const TimelineLane& lane : lanes) {
        if (lane.layerIndex == layer)
            return y;
        y += lane.height();
    }
    return y;
}

double TLCanvasLayout::layerHeight(qint64 layer) const
{
    for (const TimelineLane& lane : lanes)
        if (lane.layerIndex == layer)
            return lane.height();
    return 44.0;
}

bool TLCanvasLayout::layerIsPrimary(qint64 layer) const
{
    for (const TimelineLane& lane : lanes)
        if (lane.layerIndex == layer)
            return lane.isPrimary;
    return false;
}

// The key is always set when compared, so lanes without a role never match it. In a layout built
// by layer the search therefore finds nothing and the clip falls through to layerTop. laneH must
// follow the same path, or a clip would get the top of one lane and the height of another.
double TLCanvasLayout::laneY(const Clip& clip) const
{
    if (!ClipKind::isGap(clip.type)) {
        if (const auto key = CanvasLayout::roleKey(clip)) {
            double y = lanesTop();
            for (const TimelineLane& lane : lanes) {
                if (lane.roleKey == key)
                    return y;
                y += lane.height();
            }
        }
    }
    return layerTop(clip.layerIndex);
}

double TLCanvasLayout::laneH(const Clip& clip) const
{
    if (!ClipKind::isGap(clip.type)) {
        if (const auto key = CanvasLayout::roleKey(clip)) {
            for (const TimelineLane& lane : lanes)
                if (lane.roleKey == key)
                    return lane.height();
        }
    }
    return layerHeight(clip.layerIndex);
}

qint64 TLCanvasLayout::laneIndex(double y) const
{
    if (lanes.isEmpty())
        return 0;
    double bottom = lanesTop();
    for (const TimelineLane& lane : lanes) {
        bottom += lane.height();
        // The comparison is strict, so a y exactly on a border belongs to the lower lane: with no
        // top offset and a first lane of 44, y = 67 gives the first lane and y = 68 the second.
        // For a role lane the result is its synthetic index, not a clip's layer.
        if (bottom > y)
            return lane.layerIndex;
    }
    return lanes.last().layerIndex;
}

namespace CanvasLayout {

std::optional<QString> roleKey(const Clip& clip)
{
    if (ClipKind::isGap(clip.type))
        return std::nullopt;
    // Either condition is enough: an audio clip on a positive layer and a non-audio clip below the
    // primary both get a key. Without a semantic role they share the key "audio".
    if (ClipKind::isAudio(clip.type) || clip.layerIndex < 0)
        return clip.details().semanticRole.value_or(QStringLiteral("audio"));
    return std::nullopt;
}

QList<TimelineLane> deriveLanes(const Timeline& timeline)
{
    // Starting both extremes at 0 means an empty timeline still yields the primary lane. Clips on
    // layers 2 and -1 give lanes 2, 1, 0, -1, with layer 1 present though it holds nothing.
    qint64 maxPositive = 0;
    qint64 minNegative = 0;
    forEachClip(timeline, [&](const Clip& c) {
        if (ClipKind::isGap(c.type))
            return;
        maxPositive = std::max(maxPositive, c.layerIndex);
        minNegative = std::min(minNegative, c.layerIndex);
    });
    QList<TimelineLane> lanes;
    lanes.reserve(int(maxPositive - minNegative + 1));
    for (qint64 l = maxPositive; l >= 1; --l)
        lanes.append({l, videoLabel(l), false, SemanticTrackKind::video, std::nullopt});
    lanes.append(primaryLane());
    for (qint64 l = -1; l >= minNegative; --l)
        lanes.append({l, audioLabel(l), false, SemanticTrackKind::audio, std::nullopt});
    return lanes;
}

QList<TimelineLane> deriveRoleBasedLanes(const Timeline& timeline)
{
    qint64 maxPositive = 0;
    QSet<QString> keys;
    forEachClip(timeline, [&](const Clip& c) {
        if (ClipKind::isGap(c.type))
            return;
        // Audio clips count here too, so one on layer 2 still opens video lanes 2 and 1 while
        // laneY places it in its role lane.
        if (c.layerIndex > 0)
            maxPositive = std::max(maxPositive, c.layerIndex);
        if (const auto key = roleKey(c))
            keys.insert(*key);
    });
    QStringList roles(keys.begin(), keys.end());
    // A QSet has no defined iteration order, so without a total order the lanes could change
    // places between rebuilds. Keys music, title, audio and dialogue become dialogue, music,
    // audio, title: the last two tie at 99 and go alphabetically.
    std::sort(roles.begin(), roles.end(), [](const QString& a, const QString& b) {
        const int ra = roleRank(a), rb = roleRank(b);
        return ra != rb ? ra < rb : a < b;
    });
    QList<TimelineLane> lanes;
    for (qint64 l = maxPositive; l >= 1; --l)
        lanes.append({l, videoLabel(l), false, SemanticTrackKind::video, std::nullopt});
    lanes.append(primaryLane());
    // The index follows the sorted position (-100, -101, ...), so a role's index can change when
    // another role appears. Clips find their lane by roleKey instead.
    for (int i = 0; i < roles.size(); ++i)
        lanes.append({-100 - i, roleLabel(roles[i]), false, SemanticTrackKind::audio, roles[i]});
    if (roles.isEmpty())
        lanes.append({-1, QStringLiteral("Audio"), false, SemanticTrackKind::audio, std::nullopt});
    return lanes;
}

TLCanvasLayout makeLayout(const Timeline& timeline, double geoHeight, bool roleBasedAudioLanes, double laneScale)
{
    TLCanvasLayout layout;
    layout.lanes = roleBasedAudioLanes ? deriveRoleBasedLanes(timeline) : deriveLanes(timeline);
    for (TimelineLane& lane : layout.lanes) {
        // Zero, negative, NaN and infinite scales fall back to 1. The scale has to be set before
        // the next line, because height() multiplies by it.
        lane.scale = laneScale > 0 && std::isfinite(laneScale) ? laneScale : 1.0;
        layout.laneStackHeight += lane.height();
    }
    return fitToHeight(std::move(layout), geoHeight);
}

// The offsets leave room to scroll the first and the last lane to the middle of the area below the
// ruler. For a height of 424 and lanes of 44, 56 and 44, half is 200, both offsets are 178 and the
// total is 178 + 24 + 144 + 178 = 524. laneStackHeight is read, not computed, so it must already
// be the sum of the lane heights.
TLCanvasLayout fitToHeight(TLCanvasLayout layout, double geoHeight)
{
    if (layout.lanes.isEmpty())
        return layout;
    const double half = std::max(geoHeight - TLCanvasLayout::kRulerHeight, 0.0) * 0.5;
    layout.topOffset = std::max(half - layout.lanes.first().height() / 2, 0.0);
    layout.bottomOffset = std::max(half - layout.lanes.last().height() / 2, 0.0);
    layout.totalHeight = layout.topOffset + TLCanvasLayout::kRulerHeight + layout.laneStackHeight + layout.bottomOffset;
    return layout;
}

qint64 frameAtX(double x, double pixelsPerFrame)
{
    // Written as a negation so that a NaN scale is rejected along with zero and negative ones.
    if (!(pixelsPerFrame > 0) || !std::isfinite(x))
        return 0;
    return std::max<qint64>(0, qint64(std::trunc(x / pixelsPerFrame)));
}

qint64 roundedFrameAtX(double x, double pixelsPerFrame)
{
    if (!(pixelsPerFrame > 0) || !std::isfinite(x))
        return 0;
    return std::max<qint64>(0, qint64(std::round(x / pixelsPerFrame)));
}

double contentWidth(const Timeline& timeline, double pixelsPerFrame)
{
    return contentWidth(TimelineEngine::timelineDurationFrames(timeline), pixelsPerFrame);
}

double contentWidth(qint64 durationFrames, double pixelsPerFrame)
{
    // The slack of 300 frames scales with the zoom while the 80 does not: 100 frames at 2 pixels
    // each give 2 * 400 + 80 = 880.
    return pixelsPerFrame * double(durationFrames + 300) + 80.0;
}

QString frameLabel(qint64 frame, double frameRate)
{
    return Timecode::readout(frame, frameRate, u"m:ss:ff");
}

} // namespace CanvasLayout

} // namespace oryn
