#include "Core/Store/Video/VideoAuditStore.h"

#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timecode.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/JobSlot.h"

#include <QFileInfo>
#include <QHash>
#include <QUuid>

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

// Rates beyond this are no frame rate at all; capping keeps every truncation in range.
constexpr double kHighestRate = 1.0e6;

AuditIssue finding(AuditCategory category, AuditSeverity severity, QString title, const char* detail,
                   QString timecode = {})
{
    AuditIssue issue;
    issue.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    issue.category = category;
    issue.severity = severity;
    issue.title = std::move(title);
    issue.detail = QString::fromUtf8(detail);
    issue.timecode = std::move(timecode);
    return issue;
}

QString plural(qsizetype n, const char* noun, const char* tail = "")
{
    return CountText::of(n, QString::fromUtf8(noun)) + QString::fromUtf8(tail);
}

// A perception score as a whole percentage, or none when it is no usable number.
std::optional<qint64> percentOf(double score)
{
    if (!std::isfinite(score))
        return std::nullopt;
    return qint64(std::trunc(std::clamp(score, -1.0e9, 1.0e9) * 100.0));
}

} // namespace

VideoAuditStore::VideoAuditStore(JobRegistry& jobs, QObject* parent)
    : QObject(parent)
    , m_slot(std::make_unique<JobSlot<QList<AuditIssue>>>(jobs))
{
}

VideoAuditStore::~VideoAuditStore() = default;

void VideoAuditStore::setFilterCategory(AuditCategory category)
{
    if (m_filter == category)
        return;
    m_filter = category;
    Q_EMIT changed();
}

void VideoAuditStore::setShowResolved(bool show)
{
    if (m_showResolved == show)
        return;
    m_showResolved = show;
    Q_EMIT changed();
}

QList<AuditIssue> VideoAuditStore::filtered() const
{
    QList<AuditIssue> shown;
    for (const AuditIssue& issue : m_issues) {
        if (issue.resolved && !m_showResolved)
            continue;
        if (m_filter != AuditCategory::all && issue.category != m_filter)
            continue;
        shown.append(issue);
    }
    return shown;
}

VideoAuditStore::AuditSummary VideoAuditStore::summary() const
{
    AuditSummary s;
    for (const AuditIssue& issue : m_issues) {
        if (issue.resolved)
            continue;
        switch (issue.severity) {
        case AuditSeverity::error: ++s.errors; break;
        case AuditSeverity::warning: ++s.warnings; break;
        case AuditSeverity::info: ++s.info; break;
        }
    }
    return s;
}

void VideoAuditStore::runAudit(const std::optional<Timeline>& timeline, const QList<MediaAsset>& mediaAssets,
                               double fps, const std::optional<PerceptionGraph>& perceptionGraph)
{
    m_isRunning = true;
    m_progress = 0;
    m_issues.clear();
    m_status = QStringLiteral("Running audit…");
    Q_EMIT changed();
    const bool hasTimeline = timeline.has_value();
    m_slot->start([timeline, mediaAssets, fps,
                   perceptionGraph](JobContext&) { return buildIssues(timeline, mediaAssets, fps, perceptionGraph); },
                  [this, hasTimeline](const QList<AuditIssue>& issues) {
                      m_issues = issues;
                      m_progress = 1;
                      m_lastRun = QDateTime::currentDateTime();
                      m_isRunning = false;
                      m_progress = 0;
                      if (!hasTimeline) {
                          m_status = QStringLiteral("No active timeline — open a project and run again");
                      } else {
                          const AuditSummary s = summary();
                          m_status = QStringLiteral("Audit complete — %1, %2")
                                         .arg(CountText::of(s.errors, u"error"), CountText::of(s.warnings, u"warning"));
                      }
                      Q_EMIT changed();
                  });
}

void VideoAuditStore::resolveIssue(const QString& id)
{
    const auto it = std::find_if(m_issues.begin(), m_issues.end(), [&](const AuditIssue& i) { return i.id == id; });
    if (it == m_issues.end())
        return;
    it->resolved = true;
    m_status = QStringLiteral("Issue resolved");
    Q_EMIT changed();
}

void VideoAuditStore::resolveAll()
{
    for (AuditIssue& issue : m_issues)
        issue.resolved = true;
    m_status = QStringLiteral("All issues resolved");
    Q_EMIT changed();
}

QString VideoAuditStore::framesToTC(qint64 frame, double fps)
{
    return Timecode::readout(frame, fps);
}

QList<AuditIssue> VideoAuditStore::buildIssues(const std::optional<Timeline>& timeline,
                                               const QList<MediaAsset>& mediaAssets, double fps,
                                               const std::optional<PerceptionGraph>& perceptionGraph)
{
    QList<AuditIssue> out;
    if (!timeline)
        return out;
    QHash<QString, const MediaAsset*> assets;
    for (const MediaAsset& asset : mediaAssets)
        if (!assets.contains(asset.id))
            assets.insert(asset.id, &asset);
    const double rate = std::isfinite(fps) ? std::clamp(fps, 1.0, kHighestRate) : 1.0;
    const ClipList& clips = timeline->primaryStoryline;
    const auto tc = [rate](const Clip& c) { return framesToTC(c.timelineStartFrame, rate); };

    // 1. Missing media, one finding per clip on a file that is gone.
    for (const Clip& c : clips) {
        if (ClipKind::isGap(c.type) || !c.assetId)
            continue;
        const MediaAsset* asset = assets.value(*c.assetId);
        if (!asset)
            continue;
        if (asset->filePath.isEmpty() || !QFileInfo::exists(asset->filePath))
            out.append(finding(AuditCategory::media, AuditSeverity::error,
                               QStringLiteral("Missing media: ") + asset->name,
                               "File not found at recorded path. Use Relink to locate the original.", tc(c)));
    }

    // 2. Gaps.
    const Clip* firstGap = nullptr;
    qsizetype gaps = 0;
    for (const Clip& c : clips) {
        if (!ClipKind::isGap(c.type))
            continue;
        if (!firstGap)
            firstGap = &c;
        ++gaps;
    }
    if (firstGap)
        out.append(finding(AuditCategory::media, AuditSeverity::warning,
                           plural(gaps, "gap clip", " in primary storyline"),
                           "Gaps produce black frames. Fill before final export.", tc(*firstGap)));

    // 3. Long holds.
    const qint64 holdLimit = qint64(std::trunc(rate * 20.0));
    for (const Clip& c : clips) {
        if (!ClipKind::isVideo(c.type) || c.durationFrames <= holdLimit)
            continue;
        const qint64 seconds = qint64(std::trunc(double(c.durationFrames) / rate));
        out.append(finding(AuditCategory::pacing, AuditSeverity::info,
                           QStringLiteral("Long hold: %1 (%2s)").arg(c.name).arg(seconds),
                           "Single video clip exceeds 20 seconds. Consider adding a cut or B-roll.", tc(c)));
    }

    // 4. Slivers.
    const qint64 shortest = std::max<qint64>(1, qint64(std::trunc(rate / 5.0)));
    for (const Clip& c : clips) {
        if (ClipKind::isGap(c.type) || c.durationFrames >= shortest)
            continue;
        out.append(finding(AuditCategory::media, AuditSeverity::warning, QStringLiteral("Very short clip: ") + c.name,
                           "Clip is under 200ms — may be an accidental sliver from a trim operation.", tc(c)));
    }

    // 5. No audible sound anywhere on the timeline.
    if (!clips.isEmpty()) {
        const auto audible = [](const Clip& c) {
            return ClipKind::isAudio(c.type) || (ClipKind::isVideo(c.type) && c.details().audio.volume > 0);
        };
        const bool anySound = std::any_of(clips.cbegin(), clips.cend(), audible)
            || std::any_of(timeline->connectedClips.cbegin(), timeline->connectedClips.cend(), audible);
        if (!anySound)
            out.append(finding(AuditCategory::audio, AuditSeverity::warning, QStringLiteral("No audio in timeline"),
                               "Timeline contains no audio clips and no video clips with active audio."));
    }

    // 6. Disabled clips.
    const Clip* firstDisabled = nullptr;
    qsizetype disabled = 0;
    for (const Clip& c : clips) {
        if (!c.disabled || ClipKind::isGap(c.type))
            continue;
        if (!firstDisabled)
            firstDisabled = &c;
        ++disabled;
    }
    if (firstDisabled)
        out.append(finding(AuditCategory::delivery, AuditSeverity::info, plural(disabled, "disabled clip"),
                           "Disabled clips are excluded from export. Confirm this is intentional.",
                           tc(*firstDisabled)));

    // 7 and 8. The perception scores, only from a graph built for this timeline.
    if (perceptionGraph && perceptionGraph->timelineID == timeline->id) {
        const double audio = perceptionGraph->quality.audioScore;
        if (const auto pct = percentOf(audio); pct && audio < 0.4)
            out.append(finding(AuditCategory::audio, AuditSeverity::warning,
                               QStringLiteral("Low audio quality (AI score: %1%)").arg(*pct),
                               "AI analysis detected audio issues. Check levels and noise in the Audio panels."));
        const double pacing = perceptionGraph->quality.pacingScore;
        if (const auto pct = percentOf(pacing); pct && pacing < 0.35)
            out.append(finding(AuditCategory::pacing, AuditSeverity::info,
                               QStringLiteral("Low pacing score (AI score: %1%)").arg(*pct),
                               "Edit pacing is below typical engagement thresholds. Review cut rhythm."));
    }
    return out;
}

} // namespace oryn
