#include "AI/Agent/TimelineContext.h"

#include "Core/Models/Timeline/Timeline.h"
#include "Platform/Foundation/CountText.h"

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
    // Roles are the project's own text: each goes to the model as a quoted, escaped
    // and shortened string, and only so many of them, so no project can write the
    // model's instructions or make the request unbounded.
    QStringList entries;
    for (const QString& role : std::as_const(roleOrder)) {
        if (entries.size() == kMaxRoles)
            break;
        entries << quotedRole(role) + QChar(0x00D7) + QString::number(roles.value(role));
    }
    if (roleOrder.size() > kMaxRoles)
        entries << QStringLiteral("and %1 more").arg(roleOrder.size() - kMaxRoles);
    context.roleBreakdown = entries.isEmpty() ? QStringLiteral("unassigned") : entries.join(QStringLiteral(", "));
    return context;
}

QString TimelineContext::quotedRole(const QString& role)
{
    QString shortened = role.left(kMaxRoleLength);
    if (!shortened.isEmpty() && shortened.back().isHighSurrogate())
        shortened.chop(1);
    const bool cut = shortened.size() < role.size();
    QString quoted = QStringLiteral("\"");
    for (const QChar c : std::as_const(shortened)) {
        switch (c.unicode()) {
        case '"': quoted += QStringLiteral("\\\""); break;
        case '\\': quoted += QStringLiteral("\\\\"); break;
        case '\n': quoted += QStringLiteral("\\n"); break;
        case '\r': quoted += QStringLiteral("\\r"); break;
        case '\t': quoted += QStringLiteral("\\t"); break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0x7F || c.unicode() == 0x2028 || c.unicode() == 0x2029
                || c.category() == QChar::Other_Format)
                quoted += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                quoted += c;
        }
    }
    if (cut)
        quoted += QChar(0x2026);
    return quoted + QLatin1Char('"');
}

QString TimelineContext::description() const
{
    // Truncated toward zero; a value that does not fit an integer reads 0.
    const double whole = std::trunc(durationSeconds);
    const qint64 seconds = std::isfinite(whole) && std::fabs(whole) < 9.0e15 ? qint64(whole) : 0;
    const auto flag = [](bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); };
    return QStringLiteral("Timeline has ") + CountText::of(clipCount, u"clip") + QStringLiteral(", duration ~")
        + QString::number(seconds) + QStringLiteral("s. Audio: ") + flag(hasAudio) + QStringLiteral(", Video: ")
        + flag(hasVideo) + QStringLiteral(". Roles: ") + roleBreakdown + QStringLiteral(".");
}

} // namespace oryn
