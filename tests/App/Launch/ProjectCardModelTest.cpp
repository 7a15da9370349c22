/*
 * Pins what a project card shows: recency dot, dates, duration, badges, menu wording, hover drift
 * and button colours. The functions under test turn an item, or a few plain values, into text,
 * colours or offsets and keep nothing between calls, so tables of inputs and results cover them.
 * The current time is an argument as well, which makes the date rows repeatable.
 */
#include "App/Launch/ProjectCardModel.h"
#include "App/Launch/ProjectBrowserTheme.h"
#include "Core/Style/ZODColor.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

// Noon leaves room on both sides, so rows can fall earlier or later on the same day.
const QDateTime kNow(QDate(2024, 5, 10), QTime(12, 0), Qt::UTC);

TEST(ProjectCardModel, RecencyTable)
{
    const QColor none = ZODColor::literal(0.25, 0.25, 0.25);
    const QColor green = ZODColor::literal(0.2, 0.78, 0.42);
    const QColor amber = ZODColor::literal(0.95, 0.72, 0.1);
    const QColor grey = ZODColor::literal(0.28, 0.28, 0.28);
    struct Row {
        const char* iso;
        QColor color;
        const char* tooltip;
        const char* relative;
    };
    // Limits follow elapsed time. A stamp exactly 24 hours old is already "this week"; one second
    // short of seven days is still amber with "6 days ago", and seven full days turn grey. Ages
    // round down, so 0.877 s reads "0 sec. ago". Offsets are applied first: 13:30 at +02:00 is
    // 11:30 UTC, hence 30 minutes. Text without a full date and time counts as unknown.
    const Row table[] = {
        {"", none, "Last modified: unknown", "just now"},
        {"yesterday", none, "Last modified: unknown", "just now"},
        {"2024-05-10", none, "Last modified: unknown", "just now"},
        {"2024-05-10T11:00:00Z", green, "Modified today", "1 hr. ago"},
        {"2024-05-10T11:59:59.123Z", green, "Modified today", "0 sec. ago"},
        {"2024-05-10T13:30:00+02:00", green, "Modified today", "30 min. ago"},
        {"2024-05-11T12:00:00Z", green, "Modified today", "in 1 day"}, // the future counts as today
        {"2024-05-09T12:00:00Z", amber, "Modified this week", "1 day ago"},
        {"2024-05-03T12:00:01Z", amber, "Modified this week", "6 days ago"},
        {"2024-05-03T12:00:00Z", grey, "Modified 1 wk. ago", "1 wk. ago"},
        {"2023-05-01T10:00:00Z", grey, "Modified 1 yr. ago", "1 yr. ago"},
    };
    for (const Row& row : table) {
        const QString iso = QString::fromLatin1(row.iso);
        EXPECT_EQ(ProjectCardModel::recencyColor(iso, kNow), row.color) << row.iso;
        EXPECT_EQ(ProjectCardModel::recencyTooltip(iso, kNow), QString::fromLatin1(row.tooltip)) << row.iso;
        EXPECT_EQ(ProjectCardModel::relativeDate(iso, kNow), QString::fromLatin1(row.relative)) << row.iso;
    }
}

TEST(ProjectCardModel, DurationTable)
{
    struct Row {
        qint64 frames;
        double fps;
        const char* text;
    };
    // Seconds are cut, not rounded: 59 / 30 is 1.97 and shows 00:01, and 89999 / 25 is 3599.96 and
    // stays at 59:59. Hours appear from 3600 s on, are not padded and do not wrap at 24. A rate of
    // zero, below zero or not a number gives 00:00 instead of a division.
    const Row table[] = {
        {2700, 30, "01:30"},
        {59, 30, "00:01"},
        {0, 30, "00:00"},
        {3 * 3600 * 30, 30, "3:00:00"},
        {3600 * 25 - 1, 25, "59:59"},
        {1000, 0, "00:00"},
        {1000, -24, "00:00"},
        {1000, std::numeric_limits<double>::quiet_NaN(), "00:00"},
        {150LL * 3600 * 24, 24, "150:00:00"},
    };
    for (const Row& row : table)
        EXPECT_EQ(ProjectCardModel::formatDuration(row.frames, row.fps), QString::fromLatin1(row.text))
            << row.frames << " @ " << row.fps;
}

TEST(ProjectCardModel, BadgesInOrderWithAtMostThreeTags)
{
    ProjectCatalogItem p;
    // The limit of three is applied before empty tags are dropped. The empty one uses up a place,
    // so "a" and "b" are shown and "c" is not.
    p.tags = {QString(), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    QStringList labels;
    for (const auto& badge : ProjectCardModel::projectBadges(p))
        labels << badge.label;
    EXPECT_EQ(labels, (QStringList{"a", "b"}));

    p.status.missingMedia = true;
    p.status.archived = true;
    const auto badges = ProjectCardModel::projectBadges(p);
    labels.clear();
    for (const auto& badge : badges)
        labels << badge.label;
    // Status badges come first and do not use up tag places: with two of them present, "a" and "b"
    // still appear.
    EXPECT_EQ(labels, (QStringList{"Missing", "Archived", "a", "b"}));
    EXPECT_EQ(badges[1].color, ZODColor::textSecondary());
    EXPECT_EQ(badges[2].color, ProjectBrowserTheme::accent());

    // With all flags set and no tags, the list shows the fixed order of the status badges by
    // itself.
    p.status = {true, true, true, true};
    p.tags.clear();
    labels.clear();
    for (const auto& badge : ProjectCardModel::projectBadges(p))
        labels << badge.label;
    EXPECT_EQ(labels, (QStringList{"Missing", "Proxy", "Cache", "Archived"}));
}

TEST(ProjectCardModel, DeleteWordingFollowsExternalOnly)
{
    struct Row {
        QStringList tags;
        bool archived;
        const char* item;
        const char* title;
        const char* button;
        const char* archiveItem;
    };
    // "Remove" is used when "external" stands without "local" or "imported"; adding either one, or
    // having no tags, gives the delete wording. The archive entry depends on the archived flag
    // alone.
    const Row table[] = {
        {{"external"}, false, "Remove from Library", "Remove project from library?", "Remove", "Archive"},
        {{"external", "local"}, false, "Delete Project", "Delete project?", "Delete", "Archive"},
        {{"external", "imported"}, true, "Delete Project", "Delete project?", "Delete", "Unarchive"},
        {{}, false, "Delete Project", "Delete project?", "Delete", "Archive"},
    };
    for (const Row& row : table) {
        ProjectCatalogItem p;
        p.tags = row.tags;
        p.status.archived = row.archived;
        const ProjectDeleteWording w = ProjectCardModel::deleteWording(p);
        EXPECT_EQ(w.menuItem, QString::fromLatin1(row.item));
        EXPECT_EQ(w.title, QString::fromLatin1(row.title));
        EXPECT_EQ(w.button, QString::fromLatin1(row.button));
        // The whole menu is compared, including the empty titles that divide it into groups, so a
        // moved or missing entry fails too.
        EXPECT_EQ(
            ProjectCardModel::contextMenuTitles(p),
            (QStringList{"Open", "Rename", "Duplicate", "", "Show in File Manager", row.archiveItem, "", row.item}));
    }
}

TEST(ProjectCardModel, DriftOnlyWhileHovering)
{
    // Phase 0 is the rest position even while hovering, and without hovering the phase is ignored.
    EXPECT_EQ(ProjectCardModel::drift(true, 0), QPointF(0, 0));
    EXPECT_EQ(ProjectCardModel::drift(true, 1), QPointF(-6, 3));
    EXPECT_EQ(ProjectCardModel::drift(true, 2), QPointF(4, -2));
    EXPECT_EQ(ProjectCardModel::drift(false, 2), QPointF(0, 0));
}

TEST(ProjectBrowserActionButtonStyle, ColourTable)
{
    using T = ProjectBrowserTheme;
    const auto at = [](const QColor& c, double o) { return ZODColor::withOpacity(c, o); };
    struct Row {
        bool primary, enabled, pressed;
        QColor label, background, border;
        double opacity;
    };
    // Disabled wins over everything else: the first two rows differ in primary and pressed yet
    // expect the same look. When enabled, pressing lowers the opacity to 0.86 for both kinds of
    // button.
    const Row table[] = {
        {true, false, false, T::textMuted(), at(T::panel(), 0.46), at(T::stroke(), 0.4), 0.7},
        {false, false, true, T::textMuted(), at(T::panel(), 0.46), at(T::stroke(), 0.4), 0.7},
        {true, true, true, at(ZODColor::textPrimary(), 0.88), at(T::accent(), 0.74), T::accent(), 0.86},
        {true, true, false, at(ZODColor::textPrimary(), 0.95), at(T::accent(), 0.88), at(T::accent(), 0.9), 1.0},
        {false, true, true, T::textPrimary(), at(T::panel(), 0.94), T::stroke(), 0.86},
        {false, true, false, T::textSecondary(), at(T::panel(), 0.82), at(T::stroke(), 0.88), 1.0},
    };
    for (const Row& row : table) {
        // The pressed state is not part of the style but is passed to each call, so one style
        // object serves both states.
        const ProjectBrowserActionButtonStyle style{row.primary, row.enabled};
        EXPECT_EQ(style.labelColor(row.pressed), row.label);
        EXPECT_EQ(style.backgroundColor(row.pressed), row.background);
        EXPECT_EQ(style.borderColor(row.pressed), row.border);
        EXPECT_DOUBLE_EQ(style.opacity(row.pressed), row.opacity);
    }
    // The muted text colour is derived from another colour at 0.8 opacity, so a change to that
    // base shows here as well.
    EXPECT_EQ(T::textMuted(), at(ZODColor::textSecond(), 0.8));
    EXPECT_EQ(T::canvas(), ZODColor::literal(0.05, 0.056, 0.068));
}

} // namespace
} // namespace oryn
