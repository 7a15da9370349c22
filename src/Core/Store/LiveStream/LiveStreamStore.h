#pragma once

#include "Core/Models/LiveStream/StreamConfig.h"
#include "Platform/Foundation/Scheduler.h"

#include <QObject>

#include <expected>

namespace oryn {

class JobRegistry;
class SecretStore;

enum class StreamHealth { idle, excellent, good, poor, dropped };
template <>
struct EnumTraits<StreamHealth> {
    static constexpr std::array<EnumCase<StreamHealth>, 5> cases{{
        {StreamHealth::idle, "Idle"},
        {StreamHealth::excellent, "Excellent"},
        {StreamHealth::good, "Good"},
        {StreamHealth::poor, "Poor"},
        {StreamHealth::dropped, "Dropped"},
    }};
};

/// The live-stream settings and the state of a broadcast. The stream key lives
/// only in the secret store (`kStreamKeySecret`): without one it is never kept,
/// and going live is refused rather than holding the key in clear text anywhere
/// else. The keyring can take seconds to answer (a locked or slow service), so the
/// stored key is read on a job (`loadKey`), never on the calling thread; until it
/// arrives the key is pending and going live waits for it. A key typed meanwhile
/// wins over the stored one. Once `loadKey` has been called, a changed key is
/// written on a job of the same registry too (one write at a time, the last key
/// winning), and going live waits until the keyring has taken it. Statistics are measurements or nothing: until a
/// sender reports them they stay empty, and the viewer count has no source at all (`viewerCount` is none, shown as
/// "—"). While live a tick every second counts the elapsed time. Main thread only.
class LiveStreamStore : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kStreamKeySecret = "oryn.liveStream.streamKey";

    /// `secrets` may be null (no secret store on this machine); it must outlive
    /// a read started by `loadKey`.
    LiveStreamStore(SecretStore* secrets, Scheduler& scheduler, QObject* parent = nullptr);
    ~LiveStreamStore() override;

    /// Reads the stored key on a job of `jobs`; `changed` follows when it is in.
    /// Once per store: a second call does nothing.
    void loadKey(JobRegistry& jobs);
    /// The stored key is being read.
    bool isKeyPending() const { return m_keyPending; }
    /// A changed key is being written to the keyring.
    bool isKeySaving() const { return m_keySaving; }

    const StreamConfig& config() const { return m_config; }
    /// Replaces the settings; the key is saved to the secret store (on a job
    /// once `loadKey` has been called, else on this thread).
    void setConfig(const StreamConfig& config);
    /// Chooses a platform: writes its ingest preset; nothing for one that cannot be chosen.
    void choosePlatform(StreamPlatform platform);

    bool isLive() const { return m_isLive; }
    qint64 elapsedSeconds() const { return m_elapsed; }
    /// "m:ss" below an hour, else "h:mm:ss".
    QString elapsedLabel() const;
    static QString elapsedLabel(qint64 seconds);
    std::optional<double> bitrateMbps() const { return m_bitrate; }
    std::optional<qint64> droppedFrames() const { return m_dropped; }
    std::optional<qint64> viewerCount() const { return std::nullopt; }
    StreamHealth streamHealth() const { return m_health; }

    /// Why "Go Live" cannot start now (no key, a platform that cannot be chosen,
    /// a bad address, no secret store); none when it can.
    std::optional<QString> goLiveProblem() const;
    /// Starts the broadcast's clock; the reason when it cannot start.
    std::expected<void, QString> startStream();
    void endStream();

    /// What a sender measured.
    void report(double bitrateMbps, qint64 droppedFrames, StreamHealth health);

Q_SIGNALS:
    void changed();

private:
    void tick();
    void saveKey();
    static bool writeKey(SecretStore* secrets, const QString& key);

    SecretStore* m_secrets = nullptr;
    Scheduler& m_scheduler;
    StreamConfig m_config;
    bool m_isLive = false;
    qint64 m_elapsed = 0;
    std::optional<double> m_bitrate;
    std::optional<qint64> m_dropped;
    StreamHealth m_health = StreamHealth::idle;
    Scheduler::TaskId m_timer = 0;
    /// The keyring took the current key.
    bool m_keyKept = true;
    bool m_keyPending = false;
    bool m_keyRequested = false;
    JobRegistry* m_jobs = nullptr;
    bool m_keySaving = false;
    bool m_saveInFlight = false;
};

} // namespace oryn
