/*
 * Measures the current timeline against four social platforms and sends a typed command for one
 * that it overruns. Cards are worked out afresh on each call, so the store's notices are simply
 * passed on as changed() and the listener reads the cards again. Sending marks a platform as
 * generating, which turns every button off until a scheduled task clears the mark. The store and
 * the scheduler are held by reference and must outlive this object.
 */
#include "Export/SocialCutdown/SocialCutdownRequests.h"

#include "Core/Models/Publish/SocialPlatformInfo.h"
#include "Core/Store/EditorStore.h"

#include <cmath>
#include <limits>

namespace oryn {

namespace {

struct CatalogueEntry {
    SocialPlatform platform;
    const char* icon;
    double red, green, blue;
    const char* aspect;
};

constexpr CatalogueEntry kCatalogue[] = {
    {SocialPlatform::tiktok, "video.badge.plus", 0.0, 0.8, 0.7, "9:16"},
    {SocialPlatform::reels, "camera.circle", 0.9, 0.3, 0.6, "9:16"},
    {SocialPlatform::youtubeShorts, "play.circle", 0.85, 0.2, 0.2, "9:16"},
    {SocialPlatform::linkedin, "briefcase.circle", 0.1, 0.45, 0.75, "16:9"},
};

} // namespace

SocialCutdownRequests::SocialCutdownRequests(const EditorStore& store, std::function<void(const QString&)> onAICommand,
                                             Scheduler& scheduler, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_onAICommand(std::move(onAICommand))
    , m_scheduler(scheduler)
{
    connect(&store, &EditorStore::timelineChanged, this, &SocialCutdownRequests::changed);
    connect(&store, &EditorStore::selectedTimelineIDChanged, this, &SocialCutdownRequests::changed);
    connect(&store, &EditorStore::projectChanged, this, &SocialCutdownRequests::changed);
}

SocialCutdownRequests::~SocialCutdownRequests()
{
    // The pending task captures this object, so it is cancelled before the members go.
    m_scheduler.cancel(m_reset);
}

qint64 SocialCutdownRequests::wholeSeconds(qint64 frames, double fps)
{
    // A rate that is infinite or not a number counts as 1, like one below 1, so the division never
    // meets zero or NaN.
    const double rate = std::isfinite(fps) ? std::max(fps, 1.0) : 1.0;
    // The fraction is dropped: 1829 frames at 30 fps are 60.97 seconds and give 60.
    const double seconds = std::trunc(double(std::max<qint64>(0, frames)) / rate);
    // A frame count near the 64-bit limit stays a number (seconds are never more than frames).
    constexpr double kLimit = 9.2e18;
    // Converting a double beyond the 64-bit range is undefined, so the limit sits a little below
    // 2^63 and larger values are pinned to the maximum.
    return seconds >= kLimit ? std::numeric_limits<qint64>::max() : qint64(seconds);
}

QList<SocialCutdownCard> SocialCutdownRequests::cards(qint64 frames, double fps)
{
    const qint64 now = wholeSeconds(frames, fps);
    QList<SocialCutdownCard> list;
    for (const CatalogueEntry& e : kCatalogue) {
        SocialCutdownCard card;
        card.platform = e.platform;
        card.name = SocialPlatformInfo::displayName(e.platform);
        card.icon = QString::fromLatin1(e.icon);
        card.accent = QColor::fromRgbF(float(e.red), float(e.green), float(e.blue));
        card.aspect = QString::fromLatin1(e.aspect);
        card.targetSeconds = e.platform == SocialPlatform::linkedin ? 90 : 60;
        card.currentSeconds = now;
        // The target itself still fits, and truncation gives almost a second more: at 30 fps, 1829
        // frames fit a 60-second target and 1830, which make 61 seconds, do not. From 61 to 90
        // seconds only the LinkedIn card fits.
        card.fits = now <= card.targetSeconds;
        list.append(card);
    }
    return list;
}

QList<SocialCutdownCard> SocialCutdownRequests::cards() const
{
    const auto timeline = m_store.currentTimeline();
    // Without a timeline the length is zero, so every card fits and none can be generated.
    return cards(timeline ? timeline->durationFrames : 0, timeline ? timeline->frameRate : 30.0);
}

QString SocialCutdownRequests::command(const SocialCutdownCard& card)
{
    return QStringLiteral("generate social cutdown for ") + card.name;
}

bool SocialCutdownRequests::canGenerate(const SocialCutdownCard& card) const
{
    return canSend() && !m_generating && !card.fits;
}

void SocialCutdownRequests::generate(SocialPlatform platform)
{
    const QList<SocialCutdownCard> all = cards();
    const auto card =
        std::find_if(all.begin(), all.end(), [platform](const auto& c) { return c.platform == platform; });
    if (card == all.end() || !canGenerate(*card))
        return;
    // Set before the command goes out, so a handler that calls generate() again is refused by
    // canGenerate().
    m_generating = platform;
    m_onAICommand(command(*card));
    // The buttons rest for half a second, whatever became of the command.
    m_scheduler.cancel(m_reset);
    m_reset = scheduleFor(m_scheduler, kRestMs, this, [this] {
        // The mark is cleared before changed(), so listeners already find the buttons enabled when
        // they read again.
        m_reset = 0;
        m_generating.reset();
        Q_EMIT changed();
    });
    Q_EMIT changed();
}

} // namespace oryn
