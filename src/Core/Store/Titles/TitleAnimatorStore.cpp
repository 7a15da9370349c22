/*
 * Keeps the title animation being edited and runs a preview that advances by counted steps instead
 * of measured time. playPreview resets the progress and schedules step, which reschedules itself
 * until the progress reaches 1 and then rewinds. The configuration is read at each step, so an
 * edit during playback changes the pace from the next step on.
 */
#include "Core/Store/Titles/TitleAnimatorStore.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

Q_LOGGING_CATEGORY(lcTitleAnimator, "TitleAnimator")

} // namespace

TitleAnimatorStore::TitleAnimatorStore(Scheduler& scheduler, QObject* parent)
    : QObject(parent)
    , m_scheduler(scheduler)
{
}

TitleAnimatorStore::~TitleAnimatorStore()
{
    // The scheduled callback captures this and must not fire after destruction.
    if (m_timer)
        m_scheduler.cancel(m_timer);
}

void TitleAnimatorStore::setConfig(const TitleAnimationConfig& config)
{
    m_config = config;
    Q_EMIT changed();
}

void TitleAnimatorStore::setSelectedTrigger(TitleAnimTrigger trigger)
{
    m_trigger = trigger;
    Q_EMIT changed();
}

QStringList TitleAnimatorStore::easeOptions()
{
    return {QStringLiteral("Linear"),      QStringLiteral("Ease In"), QStringLiteral("Ease Out"),
            QStringLiteral("Ease In Out"), QStringLiteral("Spring"),  QStringLiteral("Bounce")};
}

QStringList TitleAnimatorStore::directions()
{
    return {QStringLiteral("Left"), QStringLiteral("Right"),    QStringLiteral("Up"),
            QStringLiteral("Down"), QStringLiteral("Top Left"), QStringLiteral("Bottom Right")};
}

void TitleAnimatorStore::playPreview()
{
    // Dropping the pending step keeps a restart from running two chains at double speed.
    if (m_timer)
        m_scheduler.cancel(m_timer);
    m_playing = true;
    m_progress = 0;
    m_timer = m_scheduler.schedule(kStepMs, [this] { step(); });
    Q_EMIT changed();
}

void TitleAnimatorStore::step()
{
    m_timer = 0;
    // A non-finite duration counts as half a second and a negative one as zero, which keeps the
    // divisor below at 1 or more.
    const double in = std::isfinite(m_config.inDuration) ? std::max(0.0, m_config.inDuration) : 0.5;
    const double out = std::isfinite(m_config.outDuration) ? std::max(0.0, m_config.outDuration) : 0.5;
    // With 0.5 s in and 0.5 s out, a step adds 0.05 / 2 = 0.025, so the preview takes about 40
    // steps, or 2 s.
    m_progress += 0.05 / (in + out + 1.0);
    if (m_progress >= 1.0) {
        // The end rewinds to 0, so listeners see the preview stop at 0 and never read a progress
        // of 1.
        m_progress = 0;
        m_playing = false;
    } else {
        m_timer = m_scheduler.schedule(kStepMs, [this] { step(); });
    }
    Q_EMIT changed();
}

QString TitleAnimatorStore::apply(const QString& why) const
{
    qCInfo(lcTitleAnimator, "Applied. In: %s %fs Out: %s %fs WordByWord: %s",
           qPrintable(TitleAnimationConfig::label(m_config.inType)), m_config.inDuration,
           qPrintable(TitleAnimationConfig::label(m_config.outType)), m_config.outDuration,
           m_config.wordByWord ? "true" : "false");
    QString status = QString::fromLatin1(kAppliedStatus);
    if (!why.isEmpty()) {
        // Takes off the closing full stop so the reason can follow a colon; this relies on
        // kAppliedStatus ending in one.
        status.chop(1);
        status += QStringLiteral(": ") + why + u'.';
    }
    return status;
}

} // namespace oryn
