/*
 * Condenses the editor store and the account session into one value for the creator card. The
 * card's builder reads the session first, then, when there is a store, the current timeline and
 * the project, each of which may be absent. What it finds goes into the summary's fields and, as
 * optionals, into the score, so a missing part earns no points. Nothing is kept between calls
 * except the constant link list.
 */
#include "Media/Browser/CreatorDashboardSummary.h"

#include "Core/Models/Workspace/MacAccountSession.h"
#include "Core/Store/EditorStore.h"

#include <algorithm>

namespace oryn {

int CreatorDashboardSummary::scoreOf(bool activeAccount, std::optional<qint64> timelineClips,
                                     std::optional<qint64> mediaAssets, std::optional<QString> projectName)
{
    // With everything present the sum is 70 + 8 + 7 + 8 + 7 = 100, the one total the final cap
    // lowers, to 99.
    int score = activeAccount ? 70 : 60;
    if (timelineClips) {
        // The steps add up: 3 clips give 8 points, 10 clips give 15.
        if (*timelineClips > 2)
            score += 8;
        if (*timelineClips > 9)
            score += 7;
    }
    if (mediaAssets && *mediaAssets >= 1)
        score += 8;
    if (projectName && !projectName->isEmpty())
        score += 7;
    return std::min(score, 99);
}

QString CreatorDashboardSummary::handleOf(const MacAccountSession& session)
{
    // A display name "Ana Li" gives "@ana_li"; an empty one falls through to the e-mail.
    if (session.displayName && !session.displayName->isEmpty())
        return u'@' + session.displayName->toLower().replace(u' ', u'_');
    if (session.email) {
        // Without an "@" the whole e-mail text becomes the handle.
        const qsizetype at = session.email->indexOf(u'@');
        return u'@' + (at < 0 ? *session.email : session.email->left(at));
    }
    return QStringLiteral("@creator");
}

QColor CreatorDashboardSummary::healthColor(int score)
{
    return score >= 80 ? QColor::fromRgbF(0.25f, 0.78f, 0.42f) : QColor::fromRgbF(0.95f, 0.68f, 0.14f);
}

CreatorDashboardSummary CreatorDashboardSummary::of(const EditorStore* store, const MacAccountSession& session)
{
    CreatorDashboardSummary s;
    const bool active = session.syncState == AccountSyncState::active;
    s.handle = handleOf(session);
    s.projectName = QStringLiteral("Untitled Project");
    // With no store the counts stay 0 and the placeholder name stays; only the account affects the
    // score.
    if (!store) {
        s.healthScore = scoreOf(active, std::nullopt, std::nullopt, std::nullopt);
        return s;
    }
    std::optional<qint64> timelineClips;
    if (const std::optional<Timeline> t = store->currentTimeline()) {
        // The score counts connected clips too, while the clip count shown takes the storyline
        // alone.
        timelineClips = t->primaryStoryline.size() + t->connectedClips.size();
        s.clipCount = t->primaryStoryline.size();
    }
    std::optional<qint64> assets;
    std::optional<QString> name;
    if (const std::optional<Project>& p = store->project()) {
        assets = p->mediaAssets.size();
        name = p->name;
        s.projectName = p->name;
        s.assetCount = p->mediaAssets.size();
    }
    s.healthScore = scoreOf(active, timelineClips, assets, name);
    return s;
}

const QList<CreatorQuickLink>& CreatorDashboardSummary::quickLinks()
{
    static const QList<CreatorQuickLink> links{
        {QStringLiteral("Growth"), QStringLiteral("chart.line.uptrend.xyaxis"), QStringLiteral("creator-style")},
        {QStringLiteral("Analytics"), QStringLiteral("chart.bar.fill"), QStringLiteral("creator-health")},
        {QStringLiteral("Brand"), QStringLiteral("waveform.badge.mic"), QStringLiteral("voice-script")},
        {QStringLiteral("Inbox"), QStringLiteral("tray.2.fill"), std::nullopt},
        {QStringLiteral("Quality"), QStringLiteral("checkmark.seal.fill"), QStringLiteral("hook-gen")},
        {QStringLiteral("Publish"), QStringLiteral("arrow.up.circle.fill"), QStringLiteral("social-map")},
    };
    return links;
}

} // namespace oryn
