/*
 * Turns the home screen's counts into display texts and card values, without state of its own: the
 * results depend on the arguments alone. The card ids tie two functions together, since
 * opensBriefLab() recognises a tapped card by the same id that featureCards() gave it. A plan
 * total of zero stands for "no plan" throughout, so the card subtitle, the title and the detail
 * line switch wording together.
 */
#include "Creator/CreatorOSHome.h"

#include "Platform/Foundation/CountText.h"

namespace oryn::CreatorOSHome {

QList<DashboardFeatureCard> featureCards(const CreatorOSCounts& counts)
{
    // The total decides here, not the pending count: a plan whose cards are all approved has
    // planPending 0 but still takes the count branch.
    const QString planSubtitle = counts.planTotal == 0
        ? QString::fromUtf8("No plan yet — create a brief")
        : CountText::of(counts.planPending, u"card") + QStringLiteral(" pending");
    const auto card = [](const char* id, const char* icon, const char* title, QString subtitle, qint64 phase,
                         bool available, qint64 badge = 0) {
        // The values fill DashboardFeatureCard by position, so their order must follow its fields.
        // An omitted badge is 0; only the plan room passes one.
        return DashboardFeatureCard{QString::fromLatin1(id),
                                    QString::fromLatin1(icon),
                                    QString::fromUtf8(title),
                                    std::move(subtitle),
                                    phase,
                                    available,
                                    badge};
    };
    // Subtitles hold "·" and "…" as UTF-8 bytes; read as Latin-1, the two bytes of "·" would
    // become two characters.
    const auto text = [](const char* utf8) { return QString::fromUtf8(utf8); };
    return {
        card("plan-room", "doc.text.magnifyingglass", "AI Plan Room", planSubtitle, 1, true, counts.planPending),
        card("hook-gen", "bolt.fill", "Hook Generator", text("7 styles · English, Hindi, Hinglish"), 1, true),
        card("captions", "captions.bubble.fill", "Caption Generator", text("5 platforms · 3 languages · 5 styles"), 1,
             true),
        card("voice-script", "waveform.and.mic", "VO Script Generator", text("10 voice personas · 3 languages"), 1,
             true),
        card("music-dir", "music.quarternote.3", "Music Direction", text("Per-scene energy curves · 10 genres"), 1,
             true),
        card("broll-map", "photo.stack.fill", "B-Roll Mapping", text("Insertion-point logic · style-matched"), 1, true),
        card("creator-style", "sparkles.rectangle.stack", "Creator Style Library",
             text("14 curated style archetypes · tech, vlog, doc, comedy…"), 1, true),
        card("xml-handoff", "arrow.right.doc.on.clipboard", "XML Handoff Generator", text("ORYNXML 1.10 emitter"), 2,
             false),
        card("social-map", "link.icloud.fill", "Social Account Mapping", text("Connector stubs"), 4, false),
        card("creator-health", "heart.text.square.fill", "Creator Health Score", text("8-dimension score"), 5, false),
    };
}

bool opensBriefLab(const QString& cardID)
{
    // These ids must equal the ones in featureCards() exactly, case included. An id not listed
    // here gives false, as "xml-handoff" does.
    static const QStringList kBriefCards{"plan-room", "hook-gen",  "captions",     "voice-script",
                                         "music-dir", "broll-map", "creator-style"};
    return kBriefCards.contains(cardID);
}

QString bellTooltip(qint64 pendingApprovals)
{
    return QString::fromUtf8("Approval queue — ") + QString::number(pendingApprovals) + QStringLiteral(" pending");
}

QString approvalTitle(qint64 pendingApprovals)
{
    // Noun and verb both take the count so that they agree: 1 gives "requires", 3 gives "require".
    return CountText::of(pendingApprovals, u"action") + u' '
        + CountText::verb(pendingApprovals, u"requires", u"require") + QStringLiteral(" your approval");
}

QString planTitle(const CreatorOSCounts& counts)
{
    if (counts.planTotal == 0)
        return QStringLiteral("No active plan");
    // Rejected cards stay in the total, so 3 approved, 1 rejected and 1 pending card read "Plan:
    // 3/5 approved".
    return QStringLiteral("Plan: ") + QString::number(counts.planApproved) + u'/' + QString::number(counts.planTotal)
        + QStringLiteral(" approved");
}

QString planDetail(const CreatorOSCounts& counts)
{
    if (counts.planTotal == 0)
        return QStringLiteral("Open a project or create a brief to generate your AI edit plan.");
    return CountText::of(counts.planPending, u"card") + QStringLiteral(" awaiting your review");
}

} // namespace oryn::CreatorOSHome
