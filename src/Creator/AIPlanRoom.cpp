#include "Creator/AIPlanRoom.h"

#include "Creator/CreatorBriefStore.h"

#include <QUuid>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace oryn {

namespace {

AIPlanRoom* g_substitute = nullptr;

/// Truncated toward zero; a value that is not a number counts as 0 and one beyond
/// the 64-bit range as its nearest end.
qint64 wholeSeconds(double seconds)
{
    if (std::isnan(seconds))
        return 0;
    constexpr double kLimit = 9223372036854774784.0; // the largest double below 2^63
    if (seconds >= kLimit)
        return std::numeric_limits<qint64>::max();
    if (seconds <= -kLimit)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(std::trunc(seconds));
}

QString hookDetail(BriefVideoGoal goal, qint64 hookEnd)
{
    switch (goal) {
    case BriefVideoGoal::educate:
    case BriefVideoGoal::tutorial:
        return QStringLiteral("Open with a surprising fact or question. Keep it under %1s.").arg(hookEnd);
    case BriefVideoGoal::inspire:
        return QStringLiteral("Start mid-action or with an emotional statement — avoid slow reveals.");
    case BriefVideoGoal::sell:
    case BriefVideoGoal::awareness: return QStringLiteral("Lead with the core benefit statement. No preamble.");
    case BriefVideoGoal::story:
        return QStringLiteral("Establish the setting with a wide establishing shot, then cut to subject.");
    case BriefVideoGoal::entertain:
    case BriefVideoGoal::review:
        return QStringLiteral("Open with a visual punch or comedic moment — hook within the first 3 frames.");
    }
    return {};
}

} // namespace

AIPlanRoom::AIPlanRoom(QObject* parent)
    : QObject(parent)
{
}

AIPlanRoom::~AIPlanRoom() = default;

AIPlanRoom& AIPlanRoom::shared()
{
    if (g_substitute)
        return *g_substitute;
    static const std::unique_ptr<AIPlanRoom> room = std::make_unique<AIPlanRoom>();
    return *room;
}

void AIPlanRoom::setShared(AIPlanRoom* room)
{
    g_substitute = room;
}

void AIPlanRoom::setCards(QList<PlanCard> cards)
{
    m_cards = std::move(cards);
    Q_EMIT cardsChanged();
}

void AIPlanRoom::setClock(std::function<QDateTime()> clock)
{
    m_clock = std::move(clock);
}

QDateTime AIPlanRoom::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTimeUtc();
}

void AIPlanRoom::generateFromBrief(const CreatorBrief& brief)
{
    if (m_generating)
        return;
    m_generating = true;
    Q_EMIT generatingChanged();

    const double total = std::isfinite(brief.durationSeconds) ? brief.durationSeconds : 0.0;
    const qint64 hookEnd = wholeSeconds(total * 0.12);
    const qint64 ctaStart = wholeSeconds(total * 0.85);
    const qint64 seconds = wholeSeconds(total);
    const QString platform = displayName(brief.platform);
    const QString tone = rawValue(brief.tone);
    const QString language = displayName(brief.language);
    const QString editing = displayName(brief.editingStyle);

    QList<PlanCard> plan;
    plan.reserve(6);
    const auto add = [&](PlanCardKind kind, QString title, QString detail, qint64 phase, std::optional<double> hint) {
        plan.append(PlanCard{.id = QUuid::createUuid().toString(QUuid::WithoutBraces),
                             .kind = kind,
                             .title = std::move(title),
                             .detail = std::move(detail),
                             .status = PlanCardStatus::pending,
                             .phase = phase,
                             .durationHint = hint,
                             .createdAt = now(),
                             .approvedAt = std::nullopt});
    };
    add(PlanCardKind::structure, QStringLiteral("Edit Structure"),
        QStringLiteral("Suggested structure: Hook (0–%1s) → Core (%1s–%2s) → CTA (%2s–end). Total: %3s.")
            .arg(hookEnd)
            .arg(ctaStart)
            .arg(seconds),
        0, total);
    add(PlanCardKind::hook, QStringLiteral("Opening Hook"), hookDetail(brief.videoGoal, hookEnd), 0, total * 0.12);
    add(PlanCardKind::caption, QStringLiteral("Captions"),
        QStringLiteral("Generate captions for %1. Style: %2. Language: %3.").arg(platform, tone, language), 1,
        std::nullopt);
    add(PlanCardKind::voice, QStringLiteral("Voiceover Script"),
        QStringLiteral("Draft voiceover script for %1s %2 tone in %3. Voice: auto-select.")
            .arg(QString::number(seconds), tone, language),
        1, std::nullopt);
    add(PlanCardKind::music, QStringLiteral("Music Direction"),
        QStringLiteral("Plan music direction: %1 tone, %2 editing style. Per-scene direction recommended.")
            .arg(tone, editing),
        1, std::nullopt);
    add(PlanCardKind::broll, QStringLiteral("B-Roll Mapping"),
        QStringLiteral("Map B-roll insertion points aligned to dialogue beats. Style-match grade from primary clips."),
        2, std::nullopt);

    setCards(std::move(plan));
    m_generating = false;
    Q_EMIT generatingChanged();
}

void AIPlanRoom::approve(const QString& id)
{
    // A listener of the first notice may rebuild the cards, and `id` may live in
    // one of them: the card is looked up again, by a copy of its id, before the
    // stamp is written.
    const QString wanted = id;
    const auto find = [this, &wanted] {
        return std::find_if(m_cards.begin(), m_cards.end(), [&wanted](const PlanCard& c) { return c.id == wanted; });
    };
    auto card = find();
    if (card == m_cards.end())
        return;
    card->status = PlanCardStatus::approved;
    Q_EMIT cardsChanged();
    card = find();
    if (card == m_cards.end())
        return;
    card->approvedAt = now();
    Q_EMIT cardsChanged();
}

void AIPlanRoom::reject(const QString& id)
{
    for (auto& card : m_cards) {
        if (card.id != id)
            continue;
        card.status = PlanCardStatus::rejected;
        Q_EMIT cardsChanged();
        return;
    }
}

qint64 AIPlanRoom::approvedCount() const
{
    return std::count_if(m_cards.cbegin(), m_cards.cend(),
                         [](const PlanCard& c) { return countsAsApproved(c.status); });
}

qint64 AIPlanRoom::pendingCount() const
{
    return std::count_if(m_cards.cbegin(), m_cards.cend(),
                         [](const PlanCard& c) { return c.status == PlanCardStatus::pending; });
}

std::optional<CreatorBrief> AIPlanRoom::currentBrief(const CreatorBriefStore& briefs, const QString& openProjectID)
{
    if (!openProjectID.isEmpty())
        if (auto brief = briefs.brief(openProjectID))
            return brief;
    if (const auto latest = briefs.latestProjectID())
        return briefs.brief(*latest);
    return std::nullopt;
}

} // namespace oryn
