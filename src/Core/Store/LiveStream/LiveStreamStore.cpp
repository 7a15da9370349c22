#include "Core/Store/LiveStream/LiveStreamStore.h"

#include "Core/Models/Timecode.h"
#include "Platform/Foundation/FutureThen.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Security/SecretStore.h"

namespace oryn {

LiveStreamStore::LiveStreamStore(SecretStore* secrets, Scheduler& scheduler, QObject* parent)
    : QObject(parent)
    , m_secrets(secrets)
    , m_scheduler(scheduler)
{
}

void LiveStreamStore::loadKey(JobRegistry& jobs)
{
    if (!m_secrets || m_keyRequested)
        return;
    m_keyRequested = true;
    m_jobs = &jobs;
    m_keyPending = true;
    Q_EMIT changed();
    SecretStore* secrets = m_secrets;
    auto read = jobs.start([secrets](JobContext&) { return secrets->load(QString::fromLatin1(kStreamKeySecret)); });
    FutureThen::onLater(read.future(), this, [this](const std::optional<QByteArray>& key) {
        m_keyPending = false;
        // A key typed while the keyring was read is the one the user wants.
        if (key && m_config.streamKey.isEmpty())
            m_config.streamKey = QString::fromUtf8(*key);
        Q_EMIT changed();
    });
}

LiveStreamStore::~LiveStreamStore()
{
    m_scheduler.cancel(m_timer);
}

void LiveStreamStore::setConfig(const StreamConfig& config)
{
    if (config == m_config)
        return;
    const bool keyChanged = config.streamKey != m_config.streamKey;
    m_config = config;
    if (keyChanged && m_secrets) {
        // A key the keyring would not take is never kept anywhere else: going live
        // is refused until it is.
        if (m_jobs) {
            m_keySaving = true;
            if (!m_saveInFlight)
                saveKey();
        } else {
            m_keyKept = writeKey(m_secrets, m_config.streamKey);
        }
    }
    Q_EMIT changed();
}

bool LiveStreamStore::writeKey(SecretStore* secrets, const QString& key)
{
    const QString name = QString::fromLatin1(kStreamKeySecret);
    return key.isEmpty() ? secrets->remove(name) : secrets->save(name, key.toUtf8());
}

void LiveStreamStore::saveKey()
{
    // One write at a time, in order: keys typed while one is written are
    // coalesced into the next, so the keyring ends holding the last one.
    m_saveInFlight = true;
    const QString key = m_config.streamKey;
    SecretStore* secrets = m_secrets;
    auto write = m_jobs->start([secrets, key](JobContext&) { return writeKey(secrets, key); });
    FutureThen::onLater(write.future(), this, [this, key](bool kept) {
        m_saveInFlight = false;
        if (key != m_config.streamKey) {
            saveKey();
            return;
        }
        m_keyKept = kept;
        m_keySaving = false;
        Q_EMIT changed();
    });
}

void LiveStreamStore::choosePlatform(StreamPlatform platform)
{
    const auto preset = StreamPlatformInfo::ingestPreset(platform);
    if (!StreamPlatformInfo::canBeChosen(platform) || !preset)
        return;
    StreamConfig next = m_config;
    next.platform = platform;
    next.rtmpURL = *preset;
    m_config = next;
    Q_EMIT changed();
}

QString LiveStreamStore::elapsedLabel(qint64 s)
{
    return Timecode::shortClock(Timecode::unitFields(s));
}

QString LiveStreamStore::elapsedLabel() const
{
    return elapsedLabel(m_elapsed);
}

std::optional<QString> LiveStreamStore::goLiveProblem() const
{
    if (!StreamPlatformInfo::canBeChosen(m_config.platform))
        return QStringLiteral("%1 needs official partner approval; ORYN cannot stream to it.")
            .arg(rawValue(m_config.platform));
    if (m_config.streamKey.isEmpty())
        return m_keyPending ? QStringLiteral("Reading the stream key from the keyring…")
                            : QStringLiteral("Paste your stream key.");
    if (const auto problem = StreamConfig::addressProblem(m_config.rtmpURL))
        return problem;
    if (m_keySaving)
        return QStringLiteral("Saving the stream key to the keyring…");
    if (!m_secrets || !m_keyKept)
        return QStringLiteral("Going live needs the system keyring to hold the stream key; none is available.");
    return std::nullopt;
}

std::expected<void, QString> LiveStreamStore::startStream()
{
    if (m_isLive)
        return {};
    if (const auto problem = goLiveProblem())
        return std::unexpected(*problem);
    m_isLive = true;
    m_elapsed = 0;
    m_bitrate.reset();
    m_dropped.reset();
    m_health = StreamHealth::idle;
    m_scheduler.cancel(m_timer);
    m_timer = scheduleFor(m_scheduler, 1000, this, [this] { tick(); });
    Q_EMIT changed();
    return {};
}

void LiveStreamStore::tick()
{
    m_timer = 0;
    if (!m_isLive)
        return;
    ++m_elapsed;
    m_timer = scheduleFor(m_scheduler, 1000, this, [this] { tick(); });
    Q_EMIT changed();
}

void LiveStreamStore::endStream()
{
    if (!m_isLive)
        return;
    m_isLive = false;
    m_scheduler.cancel(m_timer);
    m_timer = 0;
    m_health = StreamHealth::idle;
    Q_EMIT changed();
}

void LiveStreamStore::report(double bitrateMbps, qint64 droppedFrames, StreamHealth health)
{
    if (!m_isLive)
        return;
    m_bitrate = std::isfinite(bitrateMbps) && bitrateMbps >= 0 ? std::optional<double>(bitrateMbps) : std::nullopt;
    m_dropped = std::max<qint64>(0, droppedFrames);
    m_health = health;
    Q_EMIT changed();
}

} // namespace oryn
