#pragma once

#include "AI/Director/MediaGenTab.h"
#include "AI/Director/MediaJobRow.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace oryn {

class MediaGenerationClient;
class Scheduler;
struct CuratedTrackInfo;
struct MediaJobResponse;
struct MediaVoiceoverRequest;
struct MusicGenerationRequest;
struct SFXGenerationRequest;

/// The media-generation panel without its widgets: the form's view state with its
/// defaults, the requests built from it, the texts of its value labels, job rows and
/// library rows, and the actions, which all go through the shared client.
///
/// While the model lives (the panel is open) it follows every job that is still
/// queued or generating: it asks the client for the job every 2 s on the scheduler,
/// at most 60 times, and stops at a finished or failed status; a job that reaches
/// the limit is shown as "Timed out". Main thread only.
class MediaGenerationPanelModel : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 kPollIntervalMs = 2000;
    static constexpr int kMaxPolls = 60;
    /// Rows drawn at most, so a service that reports thousands stays usable.
    static constexpr int kMaxJobRows = 100;
    static constexpr int kMaxTrackRows = 200;

    MediaGenerationPanelModel(MediaGenerationClient& client, Scheduler& scheduler, QObject* parent = nullptr);
    ~MediaGenerationPanelModel() override;

    MediaGenerationClient& client() const { return m_client; }

    // The fixed choices, in display order (ids; labels come from chipLabel()).
    static const QStringList& moods();
    static const QStringList& genres();
    static const QStringList& voiceStyles();
    static const QStringList& languages();
    static const QStringList& sfxCategories();
    /// "_" becomes a space and every word is capitalised: "ui_click" reads "Ui Click".
    static QString chipLabel(const QString& id);
    static QString tabSymbol(MediaGenTab tab);

    // View state.
    MediaGenTab activeTab = MediaGenTab::music;
    QString musicMood = QStringLiteral("cinematic");
    QString musicGenre = QStringLiteral("orchestral");
    double musicDuration = 30.0;
    double musicBPM = 120.0;
    double musicEnergy = 0.5;
    QString musicPrompt;
    QString voScript;
    QString voStyle = QStringLiteral("narrator_warm");
    QString voLanguage = QStringLiteral("en-IN");
    double voRate = 1.0;
    QString sfxCategory = QStringLiteral("transition_whoosh");
    double sfxDuration = 1.0;
    std::optional<QString> generationError;
    double sfxIntensity = 0.5;
    /// Why the last library load failed; cleared by a load that succeeds.
    std::optional<QString> libraryError;

    /// Sets a field and announces the change (what the widgets call).
    template <class T>
    void set(T MediaGenerationPanelModel::*field, const T& value)
    {
        this->*field = value;
        Q_EMIT changed();
    }

    // Requests as the actions send them.
    MusicGenerationRequest musicRequest() const;
    MediaVoiceoverRequest voiceoverRequest() const;
    SFXGenerationRequest sfxRequest() const;

    // Value labels.
    QString musicDurationText() const;
    QString bpmText() const;
    QString energyText() const;
    QString speedText() const;
    QString sfxDurationText() const;
    QString intensityText() const;
    QString healthText() const;
    /// The details line of a library row: "calm · ambient · 95s · 120 BPM".
    static QString trackDetails(const CuratedTrackInfo& track);

    // Enabling.
    bool canGenerate() const;
    bool canSpeak() const;

    /// The client's jobs as rows, newest last, at most kMaxJobRows (the newest).
    QList<MediaJobRow> jobRows() const;
    /// Jobs the client holds in all (more than the rows when capped).
    qsizetype jobCount() const;
    /// Finished and failed by status word, in any letter case.
    static bool isFinished(const QString& status);
    static bool isRunning(const QString& status);

    // Actions: each starts one request and returns at once.
    void checkHealth();
    void generateMusic();
    void synthesizeVoiceover();
    void previewVoice();
    void generateSFX();
    void loadLibrary();
    /// The failure alert's "OK" (or any other dismissal).
    void dismissError();

Q_SIGNALS:
    /// View state, the client's state or a followed job changed.
    void changed();

private:
    void followJobs();
    void pollLater(const QString& jobID);
    void fail(const QString& text);

    MediaGenerationClient& m_client;
    Scheduler& m_scheduler;
    QHash<QString, int> m_polls;
    QSet<QString> m_following;
    QSet<QString> m_timedOut;
};

} // namespace oryn
