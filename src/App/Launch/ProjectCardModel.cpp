/*
 * Turns a catalog entry and the present time into the colours, phrases, badges and menu titles of
 * a project card, keeping no state between calls. The date functions take ISO text, read it
 * through `parseDate` and measure the seconds from that moment to `now`, so the caller decides
 * what the present is. Text that does not read as a date gets a neutral answer rather than an
 * error. The confirmation wording and the last menu entry both rest on `isExternalOnly`, which
 * keeps the two in step.
 */
#include "App/Launch/ProjectCardModel.h"

#include "App/Launch/ProjectBrowserTheme.h"
#include "Core/Models/Timecode.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/CountText.h"

#include <QRegularExpression>

#include <cmath>

namespace oryn {

namespace {

// Full date, full time, a zone (Z or ±hh:mm), with or without fractional seconds.
std::optional<QDateTime> parseInternetDateTime(const QString& text, bool fractional)
{
    // The pattern is checked before Qt parses, because Qt's ISO reader also takes a bare date, or
    // a time without a zone, which it reads as local time.
    static const QRegularExpression withFraction(
        QStringLiteral(R"(^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d+(Z|[+-]\d{2}:\d{2})$)"));
    static const QRegularExpression basic(
        QStringLiteral(R"(^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(Z|[+-]\d{2}:\d{2})$)"));
    if (!(fractional ? withFraction : basic).match(text).hasMatch())
        return std::nullopt;
    // The pattern checks only the shape: month 13 matches it, and is turned away here as an
    // invalid date.
    const QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid())
        return std::nullopt;
    // In UTC, 10:00+02:00 becomes 08:00Z.
    return parsed.toUTC();
}

QString plural(qint64 n, const char* unit)
{
    return QString::number(n) + u' ' + QLatin1String(unit);
}

} // namespace

std::optional<QDateTime> ProjectCardModel::parseDate(const QString& iso)
{
    // A text can match only one of the two patterns, so the order changes the work done but not
    // the result.
    if (auto date = parseInternetDateTime(iso, true))
        return date;
    return parseInternetDateTime(iso, false);
}

QColor ProjectCardModel::recencyColor(const QString& iso, const QDateTime& now)
{
    const auto date = parseDate(iso);
    if (!date)
        return ZODColor::literal(0.25, 0.25, 0.25);
    // Positive for a past date. A future date gives a negative age, which falls below the first
    // limit and takes the same colour as a change made today.
    const qint64 age = date->secsTo(now);
    // Elapsed seconds, not calendar days: a change 23 hours ago counts as today even if midnight
    // lies between. Exactly 86'400 seconds belongs to the next band.
    if (age < kDaySeconds)
        return ZODColor::literal(0.2, 0.78, 0.42);
    if (age < kWeekSeconds)
        return ZODColor::literal(0.95, 0.72, 0.1);
    return ZODColor::literal(0.28, 0.28, 0.28);
}

QString ProjectCardModel::recencyTooltip(const QString& iso, const QDateTime& now)
{
    const auto date = parseDate(iso);
    if (!date)
        return QStringLiteral("Last modified: unknown");
    // Uses the same limits as `recencyColor`, so the colour and the words agree; change them
    // together.
    const qint64 age = date->secsTo(now);
    if (age < kDaySeconds)
        return QStringLiteral("Modified today");
    if (age < kWeekSeconds)
        return QStringLiteral("Modified this week");
    // The age is at least a week here, so the phrase is in weeks or longer: ten days reads
    // "Modified 1 wk. ago".
    return QStringLiteral("Modified ") + relativeDate(iso, now);
}

QString ProjectCardModel::relativeDate(const QString& iso, const QDateTime& now)
{
    const auto date = parseDate(iso);
    if (!date)
        return QStringLiteral("just now");
    const qint64 age = date->secsTo(now);
    // The size picks the unit and the sign is kept for the wording at the end, so past and future
    // share one ladder.
    const qint64 span = std::abs(age);
    QString amount;
    // Each division drops the remainder, and months and years are flat 30 and 365 days: 29 days
    // reads 4 wk., 364 days 12 mo., 365 days 1 yr.
    if (span < 60)
        amount = plural(span, "sec.");
    else if (span < 3600)
        amount = plural(span / 60, "min."); // not a clock: an age in words
    else if (span < kDaySeconds)
        amount = plural(span / 3600, "hr."); // not a clock: an age in words
    else if (span < kWeekSeconds)
        amount = CountText::of(span / kDaySeconds, u"day");
    else if (span < 30 * kDaySeconds)
        amount = plural(span / kWeekSeconds, "wk.");
    else if (span < 365 * kDaySeconds)
        amount = plural(span / (30 * kDaySeconds), "mo.");
    else
        amount = plural(span / (365 * kDaySeconds), "yr.");
    // An age of 0 counts as past and reads "0 sec. ago".
    return age >= 0 ? amount + QStringLiteral(" ago") : QStringLiteral("in ") + amount;
}

QString ProjectCardModel::formatDuration(qint64 frames, double fps)
{
    // Written as a negated comparison so that NaN is caught too; `fps <= 0` would let it through.
    if (!(fps > 0))
        return QStringLiteral("00:00");
    return Timecode::readout(frames, fps, u"[h:]mm:ss");
}

QList<ProjectBadge> ProjectCardModel::projectBadges(const ProjectCatalogItem& project)
{
    // Status badges come first in a fixed order, then tags.
    QList<ProjectBadge> badges;
    if (project.status.missingMedia)
        badges.append({QStringLiteral("Missing"), QColor(255, 149, 0)});
    if (project.status.hasProxy)
        badges.append({QStringLiteral("Proxy"), QColor(50, 173, 230)});
    if (project.status.hasRenderCache)
        badges.append({QStringLiteral("Cache"), ZODColor::green()});
    if (project.status.archived)
        badges.append({QStringLiteral("Archived"), ZODColor::textSecondary()});
    // The limit counts tag positions, not badges: an empty tag among the first three uses up its
    // place, so "", "a", "b", "c" gives only a and b.
    for (qsizetype i = 0; i < std::min<qsizetype>(3, project.tags.size()); ++i)
        if (!project.tags[i].isEmpty())
            badges.append({project.tags[i], ProjectBrowserTheme::accent()});
    return badges;
}

bool ProjectCardModel::isExternalOnly(const ProjectCatalogItem& project)
{
    return project.hasTag("external") && !project.hasTag("local") && !project.hasTag("imported");
}

ProjectDeleteWording ProjectCardModel::deleteWording(const ProjectCatalogItem& project)
{
    // Only the reference is dropped for such a project, so the words must not speak of deleting or
    // the Trash.
    if (isExternalOnly(project))
        return {
            QStringLiteral("Remove from Library"), QStringLiteral("Remove project from library?"),
            QStringLiteral("This removes the project reference from ORYN. The original project file stays on disk."),
            QStringLiteral("Remove")};
    return {QStringLiteral("Delete Project"), QStringLiteral("Delete project?"),
            QStringLiteral("This moves the project package to Trash. This action cannot be undone."),
            QStringLiteral("Delete")};
}

QStringList ProjectCardModel::contextMenuTitles(const ProjectCatalogItem& project)
{
    return {QStringLiteral("Open"),
            QStringLiteral("Rename"),
            QStringLiteral("Duplicate"),
            QString(),
            QStringLiteral("Show in File Manager"),
            project.status.archived ? QStringLiteral("Unarchive") : QStringLiteral("Archive"),
            QString(),
            deleteWording(project).menuItem};
}

QPointF ProjectCardModel::drift(bool hovering, int hoverFrame)
{
    if (!hovering)
        return {0, 0};
    // Step 0 and any step other than 1 or 2 leave the picture at rest.
    switch (hoverFrame) {
    case 1: return {-6, 3};
    case 2: return {4, -2};
    default: return {0, 0};
    }
}

} // namespace oryn
