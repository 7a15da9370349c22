#include "Creator/AIBriefWriterStore.h"

namespace oryn {

AIBriefWriterStore::AIBriefWriterStore(std::function<QDateTime()> now, QObject* parent)
    : QObject(parent)
    , selectedTone(toneOptions().first())
    , selectedPlatform(platformOptions().first())
    , budget(budgetOptions().at(2))
    , m_now(std::move(now))
{
}

const QStringList& AIBriefWriterStore::toneOptions()
{
    static const QStringList options{QStringLiteral("Professional & Authoritative"),
                                     QStringLiteral("Casual & Friendly"),
                                     QStringLiteral("Educational"),
                                     QStringLiteral("Energetic & Hype"),
                                     QStringLiteral("Cinematic & Emotional"),
                                     QStringLiteral("Comedy")};
    return options;
}

const QStringList& AIBriefWriterStore::platformOptions()
{
    static const QStringList options{QStringLiteral("YouTube"),    QStringLiteral("TikTok"),
                                     QStringLiteral("Instagram"),  QStringLiteral("LinkedIn"),
                                     QStringLiteral("Conference"), QStringLiteral("Broadcast")};
    return options;
}

const QStringList& AIBriefWriterStore::budgetOptions()
{
    static const QStringList options{QStringLiteral("Micro (DIY)"), QStringLiteral("Low (<$1k)"),
                                     QString::fromUtf8("Mid-range ($1k–$10k)"), QStringLiteral("Commercial ($10k+)")};
    return options;
}

void AIBriefWriterStore::clearBrief()
{
    if (!m_brief)
        return;
    m_brief.reset();
    Q_EMIT changed();
}

void AIBriefWriterStore::generate()
{
    m_isGenerating = true;
    Q_EMIT changed();
    ProductionBrief b;
    b.projectName = projectName.isEmpty() ? QStringLiteral("Untitled Project") : projectName;
    b.logline = logline.isEmpty() ? QStringLiteral("A compelling video exploring the intersection of technology and "
                                                   "creativity, designed to inspire and educate audiences.")
                                  : logline;
    b.targetAudience = targetAudience.isEmpty()
        ? QString::fromUtf8("Tech-savvy professionals aged 25–40 interested in productivity and "
                            "creative tools.")
        : targetAudience;
    b.tone = selectedTone;
    b.platform = selectedPlatform;
    const QString minutes = QString::asprintf("%.0f", targetDurationMinutes);
    b.duration = minutes + QStringLiteral(" minutes");
    b.budget = budget;
    b.deliverables = {QStringLiteral("Main edit (%1 min, %2 optimized)").arg(minutes, selectedPlatform),
                      QStringLiteral("Short-form cut (60s for Shorts/Reels)"),
                      QStringLiteral("Thumbnail options (3 variations)"), QStringLiteral("Captions/subtitles (SRT)"),
                      QStringLiteral("Raw project archive")};
    b.shootingSchedule = {
        {QStringLiteral("Day 1"),
         QStringLiteral("Primary Studio"),
         {QStringLiteral("Talking head setup"), QStringLiteral("B-roll product shots"),
          QStringLiteral("Interview segments")},
         {QStringLiteral("Director"), QStringLiteral("DP"), QStringLiteral("Sound"), QStringLiteral("PA")}},
        {QStringLiteral("Day 2"),
         QStringLiteral("Location / External"),
         {QStringLiteral("Outdoor establishing shots"), QStringLiteral("Drone footage"),
          QStringLiteral("Street-level B-roll")},
         {QStringLiteral("DP"), QStringLiteral("Drone Operator"), QStringLiteral("PA")}}};
    b.technicalSpecs = {
        QStringLiteral("Cinema Camera or similar"), QString::fromUtf8("4K (3840×2160) → 1080p delivery"),
        QStringLiteral("24fps for cinematic / 60fps for interviews"),
        QStringLiteral("Lavalier + shotgun mic, 48kHz/24-bit"), QStringLiteral("3-point LED + practical lighting")};
    b.distributionPlan = {
        QStringLiteral("Upload to %1 with SEO-optimized metadata").arg(selectedPlatform),
        QStringLiteral("Cross-post short-form to Instagram Reels / TikTok"),
        QStringLiteral("Share to LinkedIn if B2B-relevant"),
        QStringLiteral("Email newsletter embed for subscriber base"),
        QStringLiteral("Paid promotion: %1 Ads targeting look-alike audiences").arg(selectedPlatform)};
    b.generatedAt = m_now ? m_now() : QDateTime::currentDateTimeUtc();
    m_brief = std::move(b);
    m_isGenerating = false;
    Q_EMIT changed();
}

QString AIBriefWriterStore::exportText() const
{
    return m_brief ? m_brief->markdown() : QString();
}

} // namespace oryn
