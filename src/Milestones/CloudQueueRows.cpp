#include "Milestones/CloudQueueRows.h"

#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/CountText.h"

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace oryn {

QString CloudQueueRows::kindIcon(CloudJobKind kind)
{
    switch (kind) {
    case CloudJobKind::exportRender: return u"square.and.arrow.up"_s;
    case CloudJobKind::generativeBRoll: return u"wand.and.stars"_s;
    case CloudJobKind::voiceoverSynth: return u"waveform.and.mic"_s;
    case CloudJobKind::musicCompose: return u"music.note"_s;
    case CloudJobKind::lowerThirdRender: return u"rectangle.bottomthird.inset.filled"_s;
    case CloudJobKind::variantExport: return u"rectangle.split.3x1.fill"_s;
    case CloudJobKind::storyModeAssembly: return u"sparkles.rectangle.stack"_s;
    }
    return {};
}

QString CloudQueueRows::kindLabel(CloudJobKind kind)
{
    switch (kind) {
    case CloudJobKind::exportRender: return u"Export render"_s;
    case CloudJobKind::generativeBRoll: return u"Generative B-roll"_s;
    case CloudJobKind::voiceoverSynth: return u"Voiceover synthesis"_s;
    case CloudJobKind::musicCompose: return u"Music composition"_s;
    case CloudJobKind::lowerThirdRender: return u"Lower-third animation"_s;
    case CloudJobKind::variantExport: return u"Variant export"_s;
    case CloudJobKind::storyModeAssembly: return u"Story-mode assembly"_s;
    }
    return {};
}

CloudQueueRow CloudQueueRows::row(const CloudJob& job)
{
    CloudQueueRow r;
    r.id = job.id;
    r.icon = kindIcon(job.kind);
    r.kindLabel = kindLabel(job.kind);
    r.payloadHint = job.payloadHint;
    r.statusLabel = rawValue(job.status).toUpper();
    switch (job.status) {
    case CloudJobStatus::failed: r.statusColor = ZODColor::destructive(); break;
    case CloudJobStatus::canceled: r.statusColor = ZODColor::ink5(); break;
    default: r.statusColor = ZODColor::primary(); break;
    }
    r.showsProgress = job.status == CloudJobStatus::running;
    r.progress = std::clamp(std::isfinite(job.progress) ? job.progress : 0.0, 0.0, 1.0);
    r.offersCancel = job.status == CloudJobStatus::queued || job.status == CloudJobStatus::running;
    return r;
}

QList<CloudQueueRow> CloudQueueRows::rows(const QList<CloudJob>& jobs)
{
    QList<CloudQueueRow> out;
    out.reserve(jobs.size());
    for (const CloudJob& job : jobs)
        out.append(row(job));
    return out;
}

QString CloudQueueRows::subtitle(qsizetype jobCount)
{
    return CountText::of(jobCount, u"job");
}

} // namespace oryn
