#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

namespace oryn {

class EditorStore;
struct MacAccountSession;

/// One quick link of the creator card: where it leads (a Creator OS card, or the
/// approval inbox when `cardID` is none).
struct CreatorQuickLink {
    QString label;
    QString icon;
    std::optional<QString> cardID;
    bool operator==(const CreatorQuickLink&) const = default;
};

/// What the sidebar's creator card shows, read from the editor store and the
/// signed-in session at the moment it is built.
struct CreatorDashboardSummary {
    int healthScore = 60;
    QString projectName;
    QString handle;
    /// Clips of the current timeline's primary storyline (connected clips not counted).
    qint64 clipCount = 0;
    qint64 assetCount = 0;

    bool operator==(const CreatorDashboardSummary&) const = default;

    /// The summary for an optional store and the session.
    static CreatorDashboardSummary of(const EditorStore* store, const MacAccountSession& session);
    /// 70 for an active account, else 60; +8 above 2 timeline clips (storyline and
    /// connected), +7 more above 9; +8 with media; +7 for a named project; at most 99.
    static int scoreOf(bool activeAccount, std::optional<qint64> timelineClips, std::optional<qint64> mediaAssets,
                       std::optional<QString> projectName);
    /// "@display_name" lower-cased with spaces as "_", else "@" and the e-mail's local part, else "@creator".
    static QString handleOf(const MacAccountSession& session);
    /// Green from 80, amber below.
    static QColor healthColor(int score);
    static const QList<CreatorQuickLink>& quickLinks();
};

} // namespace oryn
