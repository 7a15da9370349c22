#include "TimelineCanvas/TimelinePanelMath.h"

#include "Core/Engine/Timeline/TimelineEngine.h"
#include "Core/Models/Timecode.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/Inspector/AudioInspectorRules.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/CountText.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace oryn::TimelinePanelMath {

namespace {

bool isGap(const Clip& c)
{
    return ClipKind::isGap(c.type);
}

qint64 truncated(double value)
{
    if (!std::isfinite(value))
        return 0;
    return static_cast<qint64>(std::clamp(std::trunc(value), -9.0e18, 9.0e18));
}

QColor hsb(double h, double s, double b)
{
    return QColor::fromHsvF(float(h), float(s), float(b));
}

} // namespace

qsizetype derivedClipCount(const Timeline* t)
{
    if (!t)
        return 0;
    return std::count_if(t->primaryStoryline.begin(), t->primaryStoryline.end(),
                         [](const Clip& c) { return !isGap(c); })
        + t->connectedClips.size();
}

QMap<QString, qsizetype> indexBadgeCounts(const Timeline* t, qsizetype transcriptWordCount)
{
    QMap<QString, qsizetype> counts;
    if (t) {
        qsizetype clips = 0;
        for (const auto* list : {&t->primaryStoryline, &t->connectedClips})
            clips += std::count_if(list->begin(), list->end(), [](const Clip& c) { return !isGap(c); });
        if (clips > 0)
            counts.insert(QStringLiteral("Clips"), clips);
        if (!t->markers.isEmpty())
            counts.insert(QStringLiteral("Markers"), t->markers.size());
    }
    if (transcriptWordCount > 0)
        counts.insert(QStringLiteral("Transcript"), transcriptWordCount);
    return counts;
}

std::optional<QString> firstDroppedText(const QList<std::optional<QString>>& items)
{
    for (const auto& item : items)
        if (item)
            return item;
    return std::nullopt;
}

bool showsCanvas(const Timeline* t)
{
    return t && !(t->primaryStoryline.isEmpty() && t->connectedClips.isEmpty());
}

bool showsMinimap(const Timeline* t)
{
    return t
        && std::any_of(t->primaryStoryline.begin(), t->primaryStoryline.end(), [](const Clip& c) { return !isGap(c); });
}

QString tcLabel(qint64 frame, double frameRate)
{
    // The toolbar's fields (30 frames a second at 29.97), hours not padded.
    return Timecode::readout(frame, frameRate, u"h:mm:ss:ff");
}

std::optional<QString> rangeLengthText(std::optional<qint64> in, std::optional<qint64> out, double frameRate)
{
    if (!in || !out || *in >= *out)
        return std::nullopt;
    return Timecode::readout(*out - *in, frameRate, u"(m:ss)");
}

QString clipCountText(qsizetype count)
{
    return CountText::of(count, u"clip");
}

std::optional<QString> tempoText(double bpm)
{
    if (!std::isfinite(bpm))
        return std::nullopt;
    return QString::number(truncated(bpm)) + QStringLiteral(" BPM");
}

QString zoomText(double pixelsPerFrame, double frameRate)
{
    const double x = pixelsPerFrame * frameRate;
    if (x >= 100)
        return QString::asprintf("%.0f px/s", x);
    if (x >= 10)
        return QString::asprintf("%.1f px/s", x);
    return QString::asprintf("%.2f px/s", x);
}

const QList<std::pair<QString, double>>& zoomPresets()
{
    static const QList<std::pair<QString, double>> presets{
        {QStringLiteral("Fit"), 0},      {QStringLiteral("1%"), 0.0003},  {QStringLiteral("5%"), 0.0016},
        {QStringLiteral("10%"), 0.0033}, {QStringLiteral("25%"), 0.0083}, {QStringLiteral("50%"), 0.0167},
        {QStringLiteral("100%"), 0.033}, {QStringLiteral("200%"), 0.067}, {QStringLiteral("400%"), 0.133},
    };
    return presets;
}

QString renderProgressText(double progress)
{
    return QStringLiteral("Rendering ") + QString::number(truncated(progress * 100)) + QStringLiteral("%");
}

QStringList activeBadgeTexts(bool fixedPlayhead, bool monitor, bool scopes, qint64 extraLanes)
{
    QStringList texts;
    if (fixedPlayhead)
        texts << QStringLiteral("Fixed");
    if (monitor)
        texts << QStringLiteral("Monitor");
    if (scopes)
        texts << QStringLiteral("Scopes");
    if (extraLanes >= 1)
        texts << QStringLiteral("+") + CountText::of(extraLanes, u"lane");
    return texts;
}

qint64 statsTotalFrames(const Timeline* t)
{
    qint64 end = 0;
    if (!t)
        return end;
    for (const auto* list : {&t->primaryStoryline, &t->connectedClips})
        for (const Clip& c : *list)
            if (!isGap(c))
                end = std::max(end, c.timelineStartFrame + c.durationFrames);
    return end;
}

QString framesLabel(qint64 frames, double frameRate)
{
    return Timecode::readout(frames, frameRate, u"m:ss:ff|h:mm:ss:ff");
}

QList<GutterLane> gutterLanes(const Timeline* t, bool showAudioLanes, ORYNClipHeightMode mode)
{
    const double s = clipHeightFactor(mode);
    const double videoHeight = 56 * s;
    const double otherHeight = 44 * s;
    std::set<qint64> above, below;
    if (t)
        for (const auto* list : {&t->primaryStoryline, &t->connectedClips})
            for (const Clip& c : *list) {
                if (isGap(c))
                    continue;
                if (c.layerIndex > 0)
                    above.insert(c.layerIndex);
                else if (c.layerIndex < 0)
                    below.insert(c.layerIndex);
            }
    QList<GutterLane> lanes;
    // A row beside every lane the canvas draws above the storyline, the empty ones
    // between occupied layers included (a clip can be dropped there), numbered up
    // from the storyline: a row for only the occupied layers stood beside the wrong
    // lanes.
    const qint64 top = above.empty() ? 0 : *above.rbegin();
    for (qint64 layer = top; layer >= 1; --layer)
        lanes.append({layer, QStringLiteral("V%1").arg(layer + 1), ZODColor::roleBRoll(), false,
                      SemanticTrackKind::video, otherHeight});
    lanes.append({0, QStringLiteral("V1"), ZODColor::roleVideo(), true, SemanticTrackKind::video, videoHeight});
    if (!showAudioLanes)
        return lanes;
    if (below.empty()) {
        lanes.append(
            {-1, QStringLiteral("A1"), ZODColor::roleDialogue(), false, SemanticTrackKind::audio, otherHeight});
        return lanes;
    }
    qint64 k = 1;
    for (const qint64 layer : below) {
        lanes.append({layer, QStringLiteral("A%1").arg(k), k == 1 ? ZODColor::roleDialogue() : ZODColor::roleMusic(),
                      false, SemanticTrackKind::audio, otherHeight});
        ++k;
    }
    return lanes;
}

QSet<qint64> reconcileAutoSelect(const QSet<qint64>& current, const QList<qint64>& oldIDs, const QList<qint64>& newIDs)
{
    QSet<qint64> result;
    const QSet<qint64> old(oldIDs.begin(), oldIDs.end());
    for (const qint64 id : newIDs)
        if (current.contains(id) || !old.contains(id))
            result.insert(id);
    return result;
}

qint64 minimapTotalFrames(const Timeline& timeline)
{
    return std::max<qint64>(1, TimelineEngine::timelineDurationFrames(timeline));
}

QColor minimapClipColor(const Clip& clip)
{
    const QString role = clip.details().semanticRole.value_or(QString());
    if (role == QLatin1String("dialogue"))
        return hsb(0.6, 0.6, 0.55);
    if (role == QLatin1String("broll"))
        return hsb(0.35, 0.6, 0.5);
    if (role == QLatin1String("music"))
        return hsb(0.78, 0.6, 0.5);
    if (role == QLatin1String("sfx"))
        return hsb(0.08, 0.7, 0.55);
    if (role == QLatin1String("title"))
        return hsb(0.68, 0.5, 0.55);
    switch (clip.type) {
    case NLEClipType::video: return hsb(0.6, 0.55, 0.52);
    case NLEClipType::audio: return hsb(0.38, 0.55, 0.5);
    case NLEClipType::title: return hsb(0.68, 0.5, 0.52);
    case NLEClipType::adjustment:
    case NLEClipType::gap:
    case NLEClipType::compound:
    case NLEClipType::multicam:
    case NLEClipType::generated:
    case NLEClipType::generator: break;
    }
    return hsb(0, 0, 0.3);
}

QColor minimapMarkerColor(const QString& name)
{
    const std::pair<const char*, const QColor& (*)()> table[] = {
        {"yellow", &ZODColor::yellow}, {"red", &ZODColor::red},   {"green", &ZODColor::green},
        {"blue", &ZODColor::accent},   {"cyan", &ZODColor::teal}, {"purple", &ZODColor::aiPurple},
        {"orange", &ZODColor::orange},
    };
    for (const auto& [key, colour] : table)
        if (name == QLatin1String(key))
            return ZODColor::withOpacity(colour(), 0.9);
    return ZODColor::withOpacity(ZODColor::textPrimary(), 0.6);
}

std::pair<bool, qint64> minimapDragStep(double startX, double currentX, double width, qint64 totalFrames,
                                        TimelineViewport viewport, bool& draggingViewport)
{
    const qint64 T = std::max<qint64>(1, totalFrames);
    const double k = width / double(T);
    const qint64 span = viewport.endFrame - viewport.startFrame;
    if (!draggingViewport && k * double(viewport.startFrame) <= startX && startX <= k * double(viewport.endFrame))
        draggingViewport = true;
    const qint64 at = k > 0 ? truncated(currentX / k) : 0;
    if (draggingViewport) {
        const qint64 f = at - span / 2;
        return {true, std::max<qint64>(0, std::min(f, T - span))};
    }
    return {false, std::max<qint64>(0, std::min(at, T))};
}

QColor indexRoleColor(const Clip& clip)
{
    if (const auto named = AudioInspectorRules::namedRoleColor(clip.details().semanticRole.value_or(QString())))
        return *named;
    if (ClipKind::isAudio(clip.type))
        return ZODColor::roleMusic();
    if (ClipKind::isVideo(clip.type))
        return ZODColor::roleVideo();
    return ZODColor::textDisabled();
}

QStringList clipTags(const Clip& clip)
{
    QStringList tags;
    if (clip.details().semanticRole && !clip.details().semanticRole->isEmpty()) {
        // Capitalised: each word's first letter upper case, the rest lower case;
        // the B-roll role spelled out.
        QString role = clip.details().semanticRole->toLower();
        bool wordStart = true;
        for (QChar& ch : role) {
            if (ch.isLetterOrNumber()) {
                if (wordStart)
                    ch = ch.toUpper();
                wordStart = false;
            } else {
                wordStart = true;
            }
        }
        tags << (role == QLatin1String("Broll") ? AudioInspectorRules::roleName(role) : role);
    }
    if (clip.details().aiGenerated.value_or(false))
        tags << QStringLiteral("AI");
    if (clip.details().constraints && clip.details().constraints->protectedRegion)
        tags << QStringLiteral("Protected");
    if (clip.locked)
        tags << QStringLiteral("Locked");
    if (clip.disabled)
        tags << QStringLiteral("Disabled");
    return tags;
}

} // namespace oryn::TimelinePanelMath
