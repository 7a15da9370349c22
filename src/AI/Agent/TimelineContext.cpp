#include "AI/Agent/TimelineContext.h"

#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/ShownText.h"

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
        context.hasAudio = context.hasAudio || ClipKind::isAudio(clip.type);
        context.hasVideo = context.hasVideo || ClipKind::isVideo(clip.type);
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
    // Every character ShownText would not show as it is (C0 and C1 controls such as
    // U+0085, format and bidi characters, line and paragraph separators, unpaired
    // surrogates) goes as an escape of each of its UTF-16 units.
    for (qsizetype i = 0; i < shortened.size(); ++i) {
        const QChar c = shortened.at(i);
        const bool pair = c.isHighSurrogate() && i + 1 < shortened.size() && shortened.at(i + 1).isLowSurrogate();
        const char32_t code = pair ? QChar::surrogateToUcs4(c, shortened.at(i + 1)) : char32_t(c.unicode());
        const qsizetype units = pair ? 2 : 1;
        switch (code) {
        case '"': quoted += QStringLiteral("\\\""); break;
        case '\\': quoted += QStringLiteral("\\\\"); break;
        case '\n': quoted += QStringLiteral("\\n"); break;
        case '\r': quoted += QStringLiteral("\\r"); break;
        case '\t': quoted += QStringLiteral("\\t"); break;
        default:
            if (code == 0x7F || ShownText::isUnshowable(code))
                for (qsizetype k = 0; k < units; ++k)
                    quoted += QStringLiteral("\\u%1").arg(shortened.at(i + k).unicode(), 4, 16, QLatin1Char('0'));
            else
                quoted += shortened.mid(i, units);
        }
        i += units - 1;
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
