#pragma once

#include "AI/Director/MediaJobRow.h"
#include "Core/Models/MediaGeneration/CuratedTrackInfo.h"
#include "Views/Components/ShownValue.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QVBoxLayout;

namespace oryn {

class MediaGenerationClient;
class MediaGenerationPanelModel;
class Scheduler;
class SheetHost;

/// The tool panel from which the user asks the media-generation service for music,
/// voice-overs and sound effects and browses its curated library. The view state and
/// every rule live in MediaGenerationPanelModel; jobs, health and the library in the
/// shared client. Coming on screen runs a health check.
class ORYNMediaGenerationPanel : public QWidget {
    Q_OBJECT

public:
    ORYNMediaGenerationPanel(MediaGenerationClient& client, Scheduler& scheduler, QWidget* parent = nullptr);
    ~ORYNMediaGenerationPanel() override;

    MediaGenerationPanelModel& model() const { return *m_model; }
    /// Pushes the model and the client into the widgets now.
    void syncNow();

protected:
    void showEvent(QShowEvent* event) override;

private:
    /// One tab's copy of the active-jobs list.
    struct JobsArea {
        QWidget* box = nullptr;
        QVBoxLayout* rows = nullptr;
        ShownValue<QList<MediaJobRow>> shown;
    };
    /// A chip grid and the item each chip stands for.
    struct ChipGrid {
        QList<QPushButton*> chips;
        QStringList items;
    };

    QWidget* buildHeader();
    QWidget* buildTabBar();
    QWidget* buildMusic();
    QWidget* buildVoiceover();
    QWidget* buildSfx();
    QWidget* buildLibrary();
    QWidget* buildAlert(QWidget* parent);
    QWidget* flowLayout(const QStringList& items, ChipGrid& grid, std::function<void(const QString&)> onSelect,
                        QWidget* parent);
    QWidget* jobsList(JobsArea& area, QWidget* parent);
    void requestSync();
    void syncJobs(JobsArea& area);
    void syncLibrary();
    static void syncChips(ChipGrid& grid, const QString& selected);

    std::unique_ptr<MediaGenerationPanelModel> m_model;
    bool m_syncQueued = false;
    SheetHost* m_alert = nullptr;

    QWidget* m_healthDot = nullptr;
    QLabel* m_healthText = nullptr;
    QWidget* m_spinner = nullptr;
    QList<QPushButton*> m_tabs;
    QList<QWidget*> m_pages;

    ChipGrid m_moods;
    ChipGrid m_genres;
    QLabel* m_musicDurationLabel = nullptr;
    QSlider* m_musicDuration = nullptr;
    QLabel* m_bpmLabel = nullptr;
    QSlider* m_bpm = nullptr;
    QLabel* m_energyLabel = nullptr;
    QSlider* m_energy = nullptr;
    QLineEdit* m_prompt = nullptr;
    QPushButton* m_generateMusic = nullptr;

    QPlainTextEdit* m_script = nullptr;
    QComboBox* m_voStyle = nullptr;
    QComboBox* m_voLanguage = nullptr;
    QLabel* m_speedLabel = nullptr;
    QSlider* m_speed = nullptr;
    QPushButton* m_preview = nullptr;
    QPushButton* m_synthesize = nullptr;

    QComboBox* m_sfxCategory = nullptr;
    QLabel* m_sfxDurationLabel = nullptr;
    QSlider* m_sfxDuration = nullptr;
    QLabel* m_intensityLabel = nullptr;
    QSlider* m_intensity = nullptr;
    QPushButton* m_generateSfx = nullptr;

    QPushButton* m_loadLibrary = nullptr;
    QLabel* m_libraryError = nullptr;
    QWidget* m_trackBox = nullptr;
    QVBoxLayout* m_trackRows = nullptr;
    ShownValue<QList<CuratedTrackInfo>> m_shownTracks;

    JobsArea m_musicJobs;
    JobsArea m_voiceJobs;
    JobsArea m_sfxJobs;
};

} // namespace oryn
