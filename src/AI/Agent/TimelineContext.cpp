#include "AI/Agent/TimelineContext.h"

#include "Core/Models/Timeline/Timeline.h"

#include <QHash>
#include <QStringList>

#include <cmath>

namespace oryn {

TimelineContext TimelineContext::from(const Timeline* timeline)
{
    TimelineContext context;
    if (!timeline)
        return context;
    QHash<QString, qint64> roles;
    QStringList roleOrder;
    const auto count = [&](const Clip& clip) {
        ++context.clipCount;
        context.hasAudio = context.hasAudio || clip.type == NLEClipType::audio;
        context.hasVideo = context.hasVideo || clip.type == NLEClipType::video;
        const std::optional<QString>& role = clip.details().semanticRole;
        if (!role)
            return;
        if (!roles.contains(*role))
            roleOrder << *role;
        ++roles[*role];
    };
    for (const Clip& clip : timeline->primaryStoryline)
        count(clip);
    for (const Clip& clip : timeline->connectedClips)
        count(clip);
    const double rate = timeline->frameRate > 0 ? timeline->frameRate : 30.0;
    context.durationSeconds = double(timeline->durationFrames) / rate;
    QStringList entries;
    for (const QString& role : std::as_const(roleOrder))
        entries << role + QChar(0x00D7) + QString::number(roles.value(role));
    context.roleBreakdown = entries.isEmpty() ? QStringLiteral("unassigned") : entries.join(QStringLiteral(", "));
    return context;
}

QString TimelineContext::description() const
{
    // Truncated toward zero; a value that does not fit an integer reads 0.
    const double whole = std::trunc(durationSeconds);
    const qint64 seconds = std::isfinite(whole) && std::fabs(whole) < 9.0e15 ? qint64(whole) : 0;
    const auto flag = [](bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); };
    return QStringLiteral("Timeline has ") + QString::number(clipCount) + QStringLiteral(" clips, duration ~")
        + QString::number(seconds) + QStringLiteral("s. Audio: ") + flag(hasAudio) + QStringLiteral(", Video: ")
        + flag(hasVideo) + QStringLiteral(". Roles: ") + roleBreakdown + QStringLiteral(".");
}

} // namespace oryn
