#pragma once

#include "AI/Controls/LearnFromTimeline.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>

class QPushButton;
class QLabel;
class QVBoxLayout;

namespace oryn {

class AIActionTile;
class AIControlsSectionFrame;
class AIControlsSettings;
class AITuningSliderRow;
class BoundSegmentedPicker;
class EditorStore;
class LearningAnalyticsView;
class LearningModuleStore;
class PanelSwitch;
class SyncCoalescer;
class UserDefaults;
struct LearningAnalyticsInputs;

/// What the AI controls panel reads and records beyond the editor store; what is
/// left empty is the process-wide one. The two style views are made by the
/// creator-style views' own code; without them their places stay empty.
struct AIControlsPanelServices {
    LearnFromTimelineServices learning;
    /// Where the learning consent is read (the shared defaults when null).
    UserDefaults* consentDefaults = nullptr;
    std::function<QWidget*(EditorStore& store, QWidget* parent)> makeStyleDNAView;
    std::function<QWidget*(EditorStore& store, QWidget* parent)> makeCreatorInsightPanel;
};

/// The editor's compact control surface for the AI features: a header with the
/// Auto/Advanced switch over a scrolling column. Auto offers the 46 quick actions,
/// "Learn from Timeline" and the creator style; Advanced offers the tuning
/// sections, the analysis command groups and the learning analytics.
///
/// The panel edits nothing itself: every command leaves as one fixed string
/// through `onAICommand`; without a handler the command buttons are disabled and
/// say why. It changes learning state only: Learn from Timeline's snapshot and
/// event, the hook and highlight sliders' threshold override, and "Clear".
///
/// The mode and tuning values live in the shared settings, so every open panel
/// follows a change made in any of them; which sections are open belongs to this
/// instance and starts as PACING alone.
class ORYNAIControlsPanel : public QWidget {
    Q_OBJECT
public:
    ORYNAIControlsPanel(EditorStore& store, AIControlsSettings& settings, LearningModuleStore& learning,
                        std::function<void(const QString& command)> onAICommand, AIControlsPanelServices services = {},
                        QWidget* parent = nullptr);
    ~ORYNAIControlsPanel() override;

    /// What the editor's three hosts (floating panel, browser zone, sidebar) give
    /// the panel: the process-wide stores, and the style views once they exist.
    static AIControlsPanelServices editorServices();
    /// What `editorServices` gives from now on: the application sets the makers of
    /// the two style views, whose code this panel cannot reach, once at start-up.
    static void setEditorServices(AIControlsPanelServices services);

    /// Pushes every pending change into the controls now (tests, renders).
    void syncNow();

    bool showsAuto() const;
    const QSet<QString>& expandedSections() const { return m_expanded; }
    void toggleSection(const QString& id);
    AIControlsSectionFrame* section(const QString& id) const;
    const QList<AIActionTile*>& tiles() const { return m_tiles; }
    QWidget* pendingDraftRow() const { return m_pendingRow; }
    QPushButton* learnButton() const { return m_learn; }
    BoundSegmentedPicker* modePicker() const { return m_picker; }
    LearningAnalyticsView* analytics() const { return m_analytics; }
    /// The command buttons of every content, in building order.
    const QList<QPushButton*>& commandButtons() const { return m_commandButtons; }
    const QList<AITuningSliderRow*>& sliderRows() const { return m_sliders; }
    QPushButton* creatorColourButton() const { return m_creatorColour; }
    PanelSwitch* duckSwitch() const { return m_duck; }

private:
    QWidget* buildHeader();
    QWidget* buildAuto();
    QWidget* buildAdvanced();
    QWidget* buildCreatorStyleRow(QWidget* parent);
    void buildTuningSection(AIControlsSectionFrame* frame, const QString& id);
    void buildAnalysisGroup(AIControlsSectionFrame* frame, const QString& id);
    QPushButton* chipButton(const QString& title, QWidget* parent);
    QPushButton* commandRow(const QString& label, const QString& icon, const QString& command, QWidget* parent);
    /// Makes `button` send `command` (read at the tap), or disables it without a handler.
    void sends(QPushButton* button, std::function<QString()> command);
    void addStyleViews(QVBoxLayout* column, QWidget* parent);
    void sync();
    LearningAnalyticsInputs analyticsInputs() const;

    EditorStore& m_store;
    AIControlsSettings& m_settings;
    LearningModuleStore& m_learning;
    std::function<void(const QString&)> m_onAICommand;
    AIControlsPanelServices m_services;
    QSet<QString> m_expanded{QStringLiteral("pacing")};

    SyncCoalescer* m_sync = nullptr;
    BoundSegmentedPicker* m_picker = nullptr;
    QWidget* m_auto = nullptr;
    QWidget* m_advanced = nullptr;
    QWidget* m_pendingRow = nullptr;
    QPushButton* m_learn = nullptr;
    QList<AIActionTile*> m_tiles;
    QList<QPushButton*> m_commandButtons;
    QList<AITuningSliderRow*> m_sliders;
    QList<QLabel*> m_styleNames;
    QList<AIControlsSectionFrame*> m_sections;
    QPushButton* m_creatorColour = nullptr;
    PanelSwitch* m_duck = nullptr;
    LearningAnalyticsView* m_analytics = nullptr;
};

} // namespace oryn
