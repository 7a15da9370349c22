#pragma once

#include "Core/Engine/Project/ProjectCatalogItem.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QPointF>
#include <QString>

#include <optional>

namespace oryn {

/// One status or tag badge of a project card.
struct ProjectBadge {
    QString label;
    QColor color;
    bool operator==(const ProjectBadge&) const = default;
};

/// The words of a card's destructive action and its confirmation.
struct ProjectDeleteWording {
    QString menuItem;
    QString title;
    QString message;
    QString button;
};

/// What a project card shows, as pure functions of the catalog entry and the present
/// time, so the card widget only draws.
struct ProjectCardModel {
    static constexpr qint64 kDaySeconds = 86'400;
    static constexpr qint64 kWeekSeconds = 604'800;
    /// Thumbnails larger than this are not read (a huge or hostile file would stall
    /// the browser or exhaust memory).
    static constexpr qint64 kMaxThumbnailBytes = 16 * 1024 * 1024;
    static constexpr int kMaxThumbnailPixels = 4096;

    /// ISO 8601 with fractional seconds, else without; none when neither reads.
    static std::optional<QDateTime> parseDate(const QString& iso);
    static QColor recencyColor(const QString& iso, const QDateTime& now);
    static QString recencyTooltip(const QString& iso, const QDateTime& now);
    /// A short relative phrase ("2 hr. ago", "in 3 min.", "yesterday"), "just now" for none.
    static QString relativeDate(const QString& iso, const QDateTime& now);
    /// "mm:ss" below an hour, else "h:mm:ss"; "00:00" for a rate that is not above 0.
    static QString formatDuration(qint64 frames, double fps);
    static QList<ProjectBadge> projectBadges(const ProjectCatalogItem& project);
    /// Tagged "external" and neither "local" nor "imported": delete only forgets it.
    static bool isExternalOnly(const ProjectCatalogItem& project);
    static ProjectDeleteWording deleteWording(const ProjectCatalogItem& project);
    /// Titles of the context menu in order; an empty title is a divider.
    static QStringList contextMenuTitles(const ProjectCatalogItem& project);
    /// The thumbnail's drift for the hover step (0, 1 or 2).
    static QPointF drift(bool hovering, int hoverFrame);
};

} // namespace oryn
