#include "Export/ExportReadinessChecker.h"

#include "Core/Engine/FrameMath.h"
#include "Core/Engine/Picture/SubtitleClips.h"
#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Platform/Foundation/Checked.h"
#include "Platform/Foundation/CountText.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <functional>

namespace oryn::ExportReadinessChecker {

namespace {

// Fixed-point text that never depends on the locale (printf's would).
QString fixed(double value, int decimals)
{
    if (!std::isfinite(value))
        return QString::number(value);
    return QString::number(value, 'f', decimals);
}

QString clips(qint64 n)
{
    return CountText::of(n, u"clip");
}

QString percent(double value)
{
    const auto p = truncatedInt64(value * 100.0);
    return p ? QString::number(*p) : QStringLiteral("—");
}

Issue issue(Severity severity, QString title, QString detail, std::optional<QString> fix = std::nullopt)
{
    Issue i;
    i.severity = severity;
    i.title = std::move(title);
    i.detail = std::move(detail);
    i.fixLabel = std::move(fix);
    return i;
}

void checkGaps(const QList<std::reference_wrapper<const Clip>>& s, double r, QList<Issue>& issues)
{
    QList<std::reference_wrapper<const Clip>> sorted = s;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Clip& a, const Clip& b) { return a.timelineStartFrame < b.timelineStartFrame; });
    for (qsizetype i = 0; i + 1 < sorted.size(); ++i) {
        const qint64 gap = frames::minus(sorted[i + 1].get().timelineStartFrame, frames::endOf(sorted[i].get()));
        if (gap >= 3)
            issues.append(
                issue(Severity::warning, QStringLiteral("Gap in primary storyline"),
                      QStringLiteral("A ") + fixed(double(gap) / r, 1) + QStringLiteral("s gap exists between clips."),
                      QStringLiteral("Close Gap")));
    }
}

/// 3. No captions, and 4. low audio.
void checkPerception(const QList<std::reference_wrapper<const Clip>>& s, const Perception& perception,
                     QList<Issue>& issues)
{
    const bool hasCaptions = std::any_of(s.begin(), s.end(), [](const Clip& c) {
        return ClipKind::isTitle(c.type) || (c.details().titleText && !c.details().titleText->isEmpty());
    });
    if (!hasCaptions && perception.hasTranscript)
        issues.append(issue(Severity::warning, QStringLiteral("No captions added"),
                            QStringLiteral("Transcript is available but no caption clips were generated."),
                            QStringLiteral("Add Captions")));
    // 4. Low audio.
    if (perception.audioScore && *perception.audioScore < 0.45)
        issues.append(
            issue(Severity::warning,
                  QStringLiteral("Low audio quality score (") + percent(*perception.audioScore) + QStringLiteral("%)"),
                  QStringLiteral("Dialogue tracks may have background noise or uneven loudness."),
                  QStringLiteral("Open Audio Enhance")));
}

/// 7 and 8. Quality reports.
void checkQualityReports(const QList<std::reference_wrapper<const Clip>>& s,
                         const QMap<QString, ClipQualityReport>& reports, QList<Issue>& issues)
{
    QList<const Clip*> withAssets;
    for (const Clip& c : s) {
        if (c.assetId)
            withAssets.append(&c);
    }
    if (!reports.isEmpty() && !withAssets.isEmpty()) {
        qint64 soft = 0;
        qint64 exposure = 0;
        for (const Clip* c : withAssets) {
            const auto it = reports.constFind(c->id);
            if (it == reports.constEnd())
                continue;
            soft += it->sharpness < 0.3 ? 1 : 0;
            exposure += it->exposure != ExposureFlag::normal ? 1 : 0;
        }
        const double ratio = double(soft) / double(withAssets.size());
        if (ratio > 0.2)
            issues.append(issue(Severity::warning, clips(soft) + QStringLiteral(" below sharpness threshold"),
                                percent(ratio)
                                    + QStringLiteral("% of clips scored below sharpness 0.3 — footage may appear "
                                                     "soft or blurry in export."),
                                QStringLiteral("Review Quality")));
        if (exposure > 0)
            issues.append(issue(Severity::warning, clips(exposure) + QStringLiteral(" with exposure issues"),
                                QStringLiteral("Some clips are over- or under-exposed. Consider color correction "
                                               "before export."),
                                QStringLiteral("Open Color Inspector")));
    }
}

/// 9. Missing media.
void checkMissingMedia(const QList<std::reference_wrapper<const Clip>>& s, const QList<MediaAsset>& assets,
                       QList<Issue>& issues)
{
    // The first asset of each id, as a search from the front would find it.
    QHash<QString, const MediaAsset*> assetByID;
    assetByID.reserve(assets.size());
    for (const MediaAsset& a : assets)
        if (!assetByID.contains(a.id))
            assetByID.insert(a.id, &a);
    qint64 missing = 0;
    for (const Clip& c : s) {
        if (!c.assetId)
            continue;
        const MediaAsset* asset = assetByID.value(*c.assetId);
        missing += (!asset || asset->filePath.isEmpty()) ? 1 : 0;
    }
    if (missing > 0)
        issues.append(issue(Severity::error, clips(missing) + QStringLiteral(" with missing media"),
                            QStringLiteral("Source files could not be found. Relink or replace before exporting."),
                            QStringLiteral("Relink Media")));
}

/// 12. Silent.
void checkSound(const QList<std::reference_wrapper<const Clip>>& s, QList<Issue>& issues)
{
    QList<const Clip*> sounding;
    for (const Clip& c : s) {
        if (ClipKind::isVideo(c.type) || ClipKind::isAudio(c.type))
            sounding.append(&c);
    }
    if (!sounding.isEmpty() && std::all_of(sounding.begin(), sounding.end(), [](const Clip* c) {
            return c->details().audio.muted || c->details().audio.volume <= 0.001;
        }))
        issues.append(issue(Severity::warning, QStringLiteral("All audio is muted or at zero volume"),
                            QStringLiteral("Every clip's audio is muted or set to 0. The export will have no sound."),
                            QStringLiteral("Open Audio Mixer")));
}

/// Subtitle fonts that are not installed.
void checkSubtitleFonts(const Timeline& timeline, const std::function<bool(const QString& family)>& fontInstalled,
                        QList<Issue>& issues)
{
    QStringList missing;
    for (const ClipList* list : {&timeline.primaryStoryline, &timeline.connectedClips})
        for (const Clip& c : *list)
            if (!c.disabled && SubtitleClips::isSubtitle(c)) {
                const QString family = SubtitleClips::look(c).fontFamily;
                if (!missing.contains(family) && !fontInstalled(family))
                    missing.append(family);
            }
    if (!missing.isEmpty())
        issues.append(issue(
            Severity::warning,
            QStringLiteral("Subtitle ") + CountText::noun(missing.size(), u"font") + QStringLiteral(" not installed"),
            missing.join(QStringLiteral(", ")) + QStringLiteral(": captions will be drawn in a substitute font.")));
}

} // namespace

Perception perceptionOf(const PerceptionGraph& graph)
{
    return Perception{!graph.transcriptWords.isEmpty(), std::nullopt};
}

QList<Issue> check(const Timeline& timeline, const std::optional<Perception>& perception,
                   const QMap<QString, ClipQualityReport>& reports, const QList<MediaAsset>& assets,
                   const std::function<bool(const QString& family)>& fontInstalled)
{
    QList<Issue> issues;
    const double r = std::isfinite(timeline.frameRate) ? std::max(timeline.frameRate, 1.0) : 30.0;
    // The storyline's clips are looked at where they are: a long timeline is not
    // copied clip by clip for a check that runs on the main thread.
    QList<std::reference_wrapper<const Clip>> s;
    s.reserve(timeline.primaryStoryline.size());
    for (const Clip& c : timeline.primaryStoryline) {
        if (!ClipKind::isGap(c.type))
            s.append(std::cref(c));
    }

    // 1. Gaps, in timeline order.
    checkGaps(s, r, issues);
    // 2. Short clips.
    const qint64 shortClips =
        std::count_if(s.begin(), s.end(), [r](const Clip& c) { return double(c.durationFrames) / r < 0.5; });
    if (shortClips > 0)
        issues.append(issue(Severity::warning, clips(shortClips) + QStringLiteral(" under 0.5 s"),
                            QStringLiteral("Very short clips may cause export artefacts or stutter on some players.")));
    // 3 and 4. Captions and audio quality.
    if (perception)
        checkPerception(s, *perception, issues);
    // 5. Overlay.
    if (std::any_of(timeline.connectedClips.begin(), timeline.connectedClips.end(),
                    [](const Clip& c) { return ClipKind::isVideo(c.type); }))
        issues.append(
            issue(Severity::warning, QStringLiteral("Overlay clip detected"),
                  QStringLiteral("Overlay clips are composited; verify aspect ratio and position before export.")));
    // 6. Empty.
    if (s.isEmpty())
        issues.append(issue(Severity::error, QStringLiteral("Timeline is empty"),
                            QStringLiteral("Add clips to the primary storyline before exporting.")));
    // 7 and 8. Quality reports.
    checkQualityReports(s, reports, issues);
    // 9. Missing media.
    if (!assets.isEmpty())
        checkMissingMedia(s, assets, issues);
    // 10. Low rating.
    const qint64 lowRated =
        std::count_if(s.begin(), s.end(), [](const Clip& c) { return c.details().rating && *c.details().rating <= 1; });
    if (lowRated > 0)
        issues.append(issue(Severity::warning, CountText::of(lowRated, u"low-rated clip") + QStringLiteral(" included"),
                            QStringLiteral("Some clips rated 1 star are in the export. Consider reviewing them."),
                            QStringLiteral("Review Clips")));
    // 11. Too short.
    if (!s.isEmpty() && double(timeline.durationFrames) / r < 1.0)
        issues.append(issue(Severity::error, QStringLiteral("Timeline duration under 1 second"),
                            QStringLiteral("The assembled edit is ") + fixed(double(timeline.durationFrames) / r, 2)
                                + QStringLiteral("s. Most codecs and players reject outputs this short.")));
    // 12. Silent.
    checkSound(s, issues);
    // 13. Invalid geometry.
    const qint64 invalid = std::count_if(
        s.begin(), s.end(), [](const Clip& c) { return c.durationFrames < 1 || c.sourceInFrame >= c.sourceOutFrame; });
    if (invalid > 0)
        issues.append(issue(Severity::error, clips(invalid) + QStringLiteral(" with invalid geometry"),
                            QStringLiteral("One or more clips have zero or negative duration. Export will fail or "
                                           "skip these clips.")));
    // Subtitle fonts that are not installed.
    if (fontInstalled)
        checkSubtitleFonts(timeline, fontInstalled, issues);
    // 14. Ready.
    if (issues.isEmpty())
        issues.append(issue(Severity::ok, QStringLiteral("Ready to export"),
                            QStringLiteral("No issues detected in the primary storyline.")));
    return issues;
}

} // namespace oryn::ExportReadinessChecker
