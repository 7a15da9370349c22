#pragma once

#include "Core/Models/Generative/AudioGenerationResult.h"
#include "Core/Models/Generative/GenerativeBRollResult.h"
#include "Core/Models/Generative/TitleMotionTemplate.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QTimer;
class QToolButton;
class QComboBox;
class QVBoxLayout;

namespace oryn {

class GenerativeAudioPreview;
class GenerativeAspectPill;
class GenerativeResultRow;
class GenerativeSkeletonRow;
class GenerativeStudioStore;
class Scheduler;
class SyncCoalescer;
class TitleTemplateCard;

/// Where the studio's results and titles go: the editor's inserts.
struct GenerativeStudioCallbacks {
    std::function<void(const GenerativeBRollResult&)> onInsertBRoll;
    std::function<void(const AudioGenerationResult&)> onInsertAudio;
    std::function<void(const QString& text, TitleMotionTemplate value, const QColor& colour)> onApplyTitle;
};

/// The editor's "Generative" browser section: a tab bar (B-Roll, Audio, Titles)
/// over a scrolling form. The B-roll and audio forms order media from the window's
/// one studio store and list its results; the titles form hands a typed title to
/// the editor. The panel owns only its form values, which start afresh each time
/// it is built and survive tab switches; requests, results and busy flags live in
/// the store, and the panel follows its notices. Main thread.
class ORYNGenerativeStudioPanel : public QWidget {
    Q_OBJECT
public:
    enum class StudioTab { broll, audio, titles };

    /// `preview` (not owned) plays completed audio; without it the rows offer no sound.
    ORYNGenerativeStudioPanel(GenerativeStudioStore& store, GenerativeAudioPreview* preview, Scheduler& scheduler,
                              GenerativeStudioCallbacks callbacks, QWidget* parent = nullptr);
    ~ORYNGenerativeStudioPanel() override;

    static const QStringList& sceneStyles();
    static const QStringList& genres();
    /// The genre alone when it equals the mood ignoring case, else "genre · Mood".
    static QString audioPrompt(const QString& genre, MoodTag mood);

    StudioTab tab() const { return m_tab; }
    void setTab(StudioTab tab);

    // Form values, as the controls show them.
    QString brollStyle() const { return m_brollStyle; }
    void setBRollStyle(const QString& style);
    double brollDuration() const { return m_brollDuration; }
    void setBRollDuration(double seconds);
    GenerativeBRollRequest::GenerativeAspectRatio brollAspect() const { return m_brollAspect; }
    void setBRollAspect(GenerativeBRollRequest::GenerativeAspectRatio aspect);
    AudioGenerationType audioType() const { return m_audioType; }
    void setAudioType(AudioGenerationType type);
    QString audioGenre() const { return m_audioGenre; }
    void setAudioGenre(const QString& genre);
    MoodTag audioMood() const { return m_audioMood; }
    void setAudioMood(MoodTag mood);
    double audioDuration() const { return m_audioDuration; }
    void setAudioDuration(double seconds);
    QString titleText() const { return m_titleText; }
    void setTitleText(const QString& text);
    TitleMotionTemplate titleTemplate() const { return m_titleTemplate; }
    void setTitleTemplate(TitleMotionTemplate value);
    QColor titleColor() const { return m_titleColor; }
    void setTitleColor(const QColor& colour);

    /// The request the Generate button of each form would send now.
    GenerativeBRollRequest brollRequest() const;
    AudioGenerationRequest audioRequest() const;

    // Actions, as the buttons run them.
    void generateBRoll();
    void generateAudio();
    void clearBRoll();
    void clearAudio();
    void applyTitle();

    /// Pushes the store's state into the controls now (tests, rendering).
    void flush();

    // For tests and renders.
    QPushButton* generateButton(StudioTab tab) const;
    QPushButton* applyButton() const { return m_apply; }
    QList<GenerativeSkeletonRow*> loadingRows(StudioTab tab) const;
    QList<GenerativeResultRow*> resultRows(StudioTab tab) const;
    QList<TitleTemplateCard*> templateCards() const { return m_cards; }
    QList<GenerativeAspectPill*> aspectPills() const { return m_pills; }
    bool hasResultsHeader(StudioTab tab) const;
    QWidget* titlePreview() const { return m_previewBlock; }
    QAbstractButton* tabButton(StudioTab tab) const;

private:
    struct FormParts;
    QWidget* buildTabBar();
    QWidget* buildBRollForm();
    QWidget* buildAudioForm();
    QWidget* buildTitlesForm();
    void sync();
    void syncTabs();
    void syncResults(StudioTab tab);
    void syncTitles();
    void paintGenerateIcon(StudioTab tab);

    GenerativeStudioStore& m_store;
    QPointer<GenerativeAudioPreview> m_preview;
    Scheduler& m_scheduler;
    GenerativeStudioCallbacks m_callbacks;
    SyncCoalescer* m_sync = nullptr;
    QTimer* m_spin = nullptr;
    int m_spinAngle = 0;

    StudioTab m_tab = StudioTab::broll;
    QString m_brollStyle = QStringLiteral("Cinematic outdoor");
    double m_brollDuration = 5.0;
    GenerativeBRollRequest::GenerativeAspectRatio m_brollAspect =
        GenerativeBRollRequest::GenerativeAspectRatio::landscape;
    AudioGenerationType m_audioType = AudioGenerationType::backgroundMusic;
    QString m_audioGenre = QStringLiteral("Cinematic");
    MoodTag m_audioMood = MoodTag::cinematic;
    double m_audioDuration = 30.0;
    QString m_titleText;
    TitleMotionTemplate m_titleTemplate = TitleMotionTemplate::fadeIn;
    QColor m_titleColor = QColor(255, 255, 255, 255);

    QList<QAbstractButton*> m_tabButtons;
    QList<QWidget*> m_forms;
    // Per form (B-roll, audio): Generate button and the area rebuilt from the store.
    QPushButton* m_generate[2] = {nullptr, nullptr};
    QVBoxLayout* m_results[2] = {nullptr, nullptr};
    QWidget* m_resultsArea[2] = {nullptr, nullptr};
    QPushButton* m_styleField = nullptr;
    QPushButton* m_genreField = nullptr;
    QSlider* m_brollSlider = nullptr;
    QLabel* m_brollValue = nullptr;
    QSlider* m_audioSlider = nullptr;
    QLabel* m_audioValue = nullptr;
    QComboBox* m_typePicker = nullptr;
    QComboBox* m_moodPicker = nullptr;
    QList<GenerativeAspectPill*> m_pills;
    QLineEdit* m_titleField = nullptr;
    QList<TitleTemplateCard*> m_cards;
    QToolButton* m_colourWell = nullptr;
    QWidget* m_previewBlock = nullptr;
    QWidget* m_previewBox = nullptr;
    QPushButton* m_apply = nullptr;
};

template <>
struct EnumTraits<ORYNGenerativeStudioPanel::StudioTab> {
    using T = ORYNGenerativeStudioPanel::StudioTab;
    static constexpr std::array<EnumCase<T>, 3> cases{
        {{T::broll, "B-Roll"}, {T::audio, "Audio"}, {T::titles, "Titles"}}};
};

} // namespace oryn
