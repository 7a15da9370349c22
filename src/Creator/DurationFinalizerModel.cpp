/*
 * Works out a video length from the project's brief and writes it back on request. The brief is
 * fetched afresh for each question, so the answers follow the store without a cached copy. The
 * mode decides whether the recommendation or the custom length counts, and apply() saves whichever
 * one that is.
 */
#include "Creator/DurationFinalizerModel.h"

#include "Creator/CreatorBriefStore.h"
#include "Creator/DurationRecommender.h"

#include <cmath>

namespace oryn {

DurationFinalizerModel::DurationFinalizerModel(CreatorBriefStore& briefs, QString projectID, QObject* parent)
    : QObject(parent)
    , m_briefs(briefs)
    , m_projectID(std::move(projectID))
{
    connect(&m_briefs, &CreatorBriefStore::changed, this, &DurationFinalizerModel::changed);
}

std::optional<CreatorBrief> DurationFinalizerModel::brief() const
{
    return m_briefs.brief(m_projectID);
}

void DurationFinalizerModel::setMode(DurationMode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    // The applied mark belongs to the length that was saved, and switching the mode can select a
    // different one.
    m_applied = false;
    Q_EMIT changed();
}

void DurationFinalizerModel::setUserSetSeconds(double seconds)
{
    // NaN differs from everything, itself included, so the equality test alone would let it
    // through.
    if (!std::isfinite(seconds) || seconds == m_userSetSeconds)
        return;
    m_userSetSeconds = seconds;
    m_applied = false;
    Q_EMIT changed();
}

BriefTargetRange DurationFinalizerModel::range() const
{
    const auto b = brief();
    return b ? targetSeconds(b->platform) : BriefTargetRange{15, 600};
}

BriefTargetRange DurationFinalizerModel::sliderBounds() const
{
    // Without a brief, 15 to 600 s gives a slider from 7.5 to 900 s, so a custom length can lie
    // outside the range that isWithinRange() tests.
    const BriefTargetRange r = range();
    return {r.lower * 0.5, r.upper * 1.5};
}

double DurationFinalizerModel::recommendedSeconds() const
{
    const auto b = brief();
    return b ? DurationRecommender::recommend({b->platform, b->contentType}) : 60.0;
}

double DurationFinalizerModel::resolvedSeconds() const
{
    return m_mode == DurationMode::aiRecommended ? recommendedSeconds() : m_userSetSeconds;
}

bool DurationFinalizerModel::isWithinRange() const
{
    return range().contains(resolvedSeconds());
}

QString DurationFinalizerModel::rangeLabel() const
{
    const BriefTargetRange r = range();
    return briefDurationText(r.lower) + QString::fromUtf8(" – ") + briefDurationText(r.upper);
}

void DurationFinalizerModel::appear()
{
    const auto b = brief();
    if (!b)
        return;
    setUserSetSeconds(b->durationSeconds > 0 ? b->durationSeconds : recommendedSeconds());
}

std::expected<void, QString> DurationFinalizerModel::apply()
{
    auto b = brief();
    if (!b)
        return std::unexpected(QStringLiteral("No brief for this project"));
    // This changes a local copy; the stored brief is replaced only through save().
    b->durationSeconds = resolvedSeconds();
    if (auto saved = m_briefs.save(*b, m_projectID); !saved)
        return saved;
    // Set only once the save has succeeded, with a signal of its own, since one sent by the store
    // during save() is passed on before the mark is set.
    m_applied = true;
    Q_EMIT changed();
    return {};
}

} // namespace oryn
