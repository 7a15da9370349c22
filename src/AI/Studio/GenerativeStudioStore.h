#pragma once

#include "AI/Studio/GeneratedMediaFetch.h"
#include "Core/Models/Generative/AudioGenerationResult.h"
#include "Core/Models/Generative/BrandStylePack.h"
#include "Core/Models/Generative/GenerativeBRollResult.h"

#include <QList>
#include <QObject>

#include <expected>
#include <functional>

namespace oryn {

class HttpClient;
class MediaGenerationClient;
class Scheduler;
struct MediaJobResponse;

/// A generated file as it joined the project's media.
struct ImportedGeneratedMedia {
    QString assetID;
    QString localPath;
    /// The file's real length, as its probe read it.
    double durationSeconds = 0;
};

/// The store behind the generative studio panel; one per editor window.
///
/// Audio requests go to the media-generation service: the row is appended and
/// shown as generating in the same turn, the request is submitted, the job is
/// polled every 2 s on the scheduler (60 polls at most), and a completed job's file
/// is fetched into the project's generated-media folder, probed and imported as a
/// media asset. Only then is the row completed; every failure on the way ends the
/// row failed with a readable reason and leaves no file behind. B-roll cannot be
/// served (the service has no video endpoint) and fails at once.
///
/// Rows are looked up by id at every write, since the panel may remove them while a
/// request runs; a removed row's outcome is dropped. Busy flags follow counters of
/// the requests running. Main thread only.
class GenerativeStudioStore : public QObject {
    Q_OBJECT
public:
    using ImportDone = std::function<void(const std::expected<ImportedGeneratedMedia, QString>&)>;
    /// Probes the local file and adds it to the project's media; runs `done` once.
    using Importer = std::function<void(const QString& path, ImportDone done)>;

    struct StudioServices {
        MediaGenerationClient* client = nullptr;
        Scheduler* scheduler = nullptr;
        HttpClient* http = nullptr;
        /// The folder generated files are kept in; empty when there is none.
        std::function<QString()> generatedMediaFolder;
        Importer importer;
        GeneratedMediaFetch::FetchLimits fetchLimits;
    };

    static constexpr int kMaxPolls = 60;
    static constexpr qint64 kPollIntervalMs = 2000;
    static constexpr const char* kBRollUnavailableText =
        "Cloud video generation is not yet available \u2014 the API will be connected in a future update.";
    static constexpr const char* kTimedOutText = "Generation timed out \u2014 the job is taking longer than expected.";
    static constexpr const char* kNotCompletedText = "Generation did not complete successfully.";

    explicit GenerativeStudioStore(StudioServices services, QObject* parent = nullptr);
    ~GenerativeStudioStore() override;

    const QList<GenerativeBRollResult>& brollRequests() const { return m_broll; }
    const QList<AudioGenerationResult>& audioRequests() const { return m_audio; }
    const QList<BrandStylePack>& brandPacks() const { return m_brandPacks; }
    bool isGeneratingBRoll() const { return m_pendingBRoll > 0; }
    bool isGeneratingAudio() const { return m_pendingAudio > 0; }
    int pendingBRollCount() const { return m_pendingBRoll; }
    int pendingAudioCount() const { return m_pendingAudio; }

    void requestBRoll(const GenerativeBRollRequest& request);
    /// Returns at once; `finished` (when given) runs when the row has ended or
    /// turned out to be gone.
    void requestAudio(const AudioGenerationRequest& request, std::function<void()> finished = {});

    void setBRollRequests(QList<GenerativeBRollResult> rows);
    void setAudioRequests(QList<AudioGenerationResult> rows);
    /// Removes every row with that id.
    void removeBRoll(const QString& id);
    void removeAudio(const QString& id);

Q_SIGNALS:
    void changed();

private:
    struct AudioRun;
    AudioGenerationResult* audioRow(const QString& id);
    void submit(const std::shared_ptr<AudioRun>& run);
    void follow(const std::shared_ptr<AudioRun>& run, const MediaJobResponse& job);
    void complete(const std::shared_ptr<AudioRun>& run, const MediaJobResponse& job);
    void fail(const std::shared_ptr<AudioRun>& run, const QString& reason);
    void end(const std::shared_ptr<AudioRun>& run);

    StudioServices m_services;
    QList<GenerativeBRollResult> m_broll;
    QList<AudioGenerationResult> m_audio;
    QList<BrandStylePack> m_brandPacks;
    int m_pendingBRoll = 0;
    int m_pendingAudio = 0;
};

} // namespace oryn
