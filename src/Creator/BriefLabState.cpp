/*
 * Drives a three-step form over one CreatorBrief held by value. The brief is edited in place
 * through brief(), recommend() overwrites its duration on request, and previewLines() renders its
 * current content. Nothing reaches the store until save() passes the brief on.
 */
#include "Creator/BriefLabState.h"

#include "Creator/CreatorBriefStore.h"
#include "Creator/DurationRecommender.h"

#include <cmath>

namespace oryn {

BriefLabState::BriefLabState(std::optional<CreatorBrief> initial)
    : m_brief(initial ? *initial : newBrief())
{
}

CreatorBrief BriefLabState::newBrief()
{
    CreatorBrief brief;
    brief.videoGoal = BriefVideoGoal::educate;
    brief.platform = BriefPlatform::youtubeLong;
    brief.tone = BriefTone::casual;
    // Lies within the 480 to 1200 second target of the long-form platform set above.
    brief.durationSeconds = 600;
    brief.contentType = BriefContentType::talkingHead;
    brief.visualStyle = BriefVisualStyle::clean;
    brief.editingStyle = BriefEditingStyle::mediumPaced;
    brief.language = BriefLanguage::english;
    return brief;
}

QString BriefLabState::stepCaption() const
{
    switch (m_step) {
    case 1: return QStringLiteral("Idea");
    case 2: return QStringLiteral("Details");
    default: return QStringLiteral("Preview");
    }
}

void BriefLabState::back()
{
    // At step 1 the call does nothing, just as next() does nothing at kLastStep, so m_step stays
    // within 1 to 3.
    if (m_step >= 2)
        --m_step;
}

void BriefLabState::next()
{
    if (m_step < kLastStep)
        ++m_step;
}

BriefTargetRange BriefLabState::durationRange() const
{
    // Follows the platform currently in the brief: long form's 480 to 1200 becomes 288 to 1680.
    // The duration itself is not moved into the new range when the platform changes.
    const BriefTargetRange target = targetSeconds(m_brief.platform);
    return {target.lower * 0.6, target.upper * 1.4};
}

void BriefLabState::recommend()
{
    // Goal, tone and styles are not passed on, so they have no influence on the recommended
    // length.
    DurationRecommender::Inputs inputs;
    inputs.platform = m_brief.platform;
    inputs.contentType = m_brief.contentType;
    m_brief.durationSeconds = DurationRecommender::recommend(inputs);
}

QString BriefLabState::durationLabel(double seconds)
{
    // Past this a truncated count no longer fits 64 bits.
    constexpr double kLimit = 9.0e18;
    // The finite test comes first and the limit second, so the cast below is always defined.
    // Truncation goes toward zero: 16.9 reads "16s".
    if (!std::isfinite(seconds) || std::fabs(seconds) >= kLimit)
        return QString::fromUtf8("—");
    return QString::number(static_cast<qint64>(std::trunc(seconds))) + u's';
}

QList<BriefPreviewLine> BriefLabState::previewLines() const
{
    // Only the free texts need the dash, since they may be empty; a text of blanks is not empty
    // and is shown as it is.
    const auto orDash = [](const QString& text) { return text.isEmpty() ? QString::fromUtf8("—") : text; };
    const CreatorBrief& b = m_brief;
    return {
        {QStringLiteral("Goal"), displayName(b.videoGoal)},
        {QStringLiteral("Platform"), displayName(b.platform)},
        {QStringLiteral("Content"), displayName(b.contentType)},
        {QStringLiteral("Language"), displayName(b.language)},
        {QStringLiteral("Tone"), displayName(b.tone)},
        {QStringLiteral("Visual"), displayName(b.visualStyle)},
        {QStringLiteral("Editing"), displayName(b.editingStyle)},
        {QStringLiteral("Audience"), orDash(b.targetAudience)},
        {QStringLiteral("Key message"), orDash(b.keyMessage)},
        {QStringLiteral("CTA"), orDash(b.cta)},
        {QStringLiteral("Duration"), durationLabel(b.durationSeconds)},
    };
}

std::expected<void, QString> BriefLabState::save(CreatorBriefStore& store, const QString& projectID) const
{
    // The brief stays in this object whatever the outcome, so a failed save can be tried again.
    return store.save(m_brief, projectID);
}

} // namespace oryn
