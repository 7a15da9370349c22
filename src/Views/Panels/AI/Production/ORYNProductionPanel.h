#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTimer;
class QVBoxLayout;

namespace oryn {

class AIDirector;
class ChannelReferenceClient;
class EditorStore;
class JobRegistry;
class ProductionLaunchButton;
class ProductionPanelModel;
class ProductionProgressRing;
struct ProductionPlan;
struct ProductionStage;

/// The panel from which the user plans a production run of the AI director over
/// the open timeline and then follows it: the plan builder while no run is under
/// way (the director's plan is absent or in planning), the run monitor otherwise.
/// Choices, the launch and every rule live in ProductionPanelModel; the run in the
/// director; the reference channel's style DNA in the channel-reference client.
class ORYNProductionPanel : public QWidget {
    Q_OBJECT

public:
    /// `jobs`: the session's registry, where a run's analyses go (the agent's default when none).
    ORYNProductionPanel(EditorStore* store, AIDirector& director, ChannelReferenceClient& client,
                        JobRegistry* jobs = nullptr, QWidget* parent = nullptr);
    ~ORYNProductionPanel() override;

    ProductionPanelModel& model() const { return *m_model; }
    /// Pushes the model, the director and the client into the widgets now.
    void syncNow();

private:
    QWidget* buildBuilder();
    // The plan builder's sections, top to bottom.
    void buildStyleCards(QVBoxLayout* stack, QWidget* content);
    void buildPlatformPills(QVBoxLayout* stack, QWidget* content);
    void buildModePills(QVBoxLayout* stack, QWidget* content);
    void buildDurationRow(QVBoxLayout* stack, QWidget* content);
    void buildReferenceRow(QVBoxLayout* stack, QWidget* content);
    void buildStyleDNACard(QVBoxLayout* stack, QWidget* content);
    void buildStageChecklist(QVBoxLayout* stack, QWidget* content);
    void buildLaunchRow(QVBoxLayout* stack, QWidget* content);
    QWidget* buildMonitor();
    void requestSync();
    void syncBuilder();
    void syncMonitor();
    // The run monitor's controls, one stage's row and the log's last lines.
    void syncControls(const ProductionPlan& plan);
    QWidget* stageRow(const ProductionStage& stage);
    void syncLogLines();
    void analyzeReference();
    void resume();

    QPointer<EditorStore> m_store;
    JobRegistry* m_jobs = nullptr;
    AIDirector& m_director;
    ChannelReferenceClient& m_client;
    std::unique_ptr<ProductionPanelModel> m_model;
    bool m_syncQueued = false;

    QWidget* m_runningBadge = nullptr;
    QStackedWidget* m_faces = nullptr;
    // Builder
    QList<QPushButton*> m_styleCards;
    QList<QPushButton*> m_platformPills;
    QList<QPushButton*> m_modePills;
    QLineEdit* m_duration = nullptr;
    QLabel* m_maxHint = nullptr;
    QLabel* m_durationError = nullptr;
    QLineEdit* m_reference = nullptr;
    QPushButton* m_analyze = nullptr;
    QLabel* m_referenceError = nullptr;
    QWidget* m_dnaCard = nullptr;
    QVBoxLayout* m_dnaLayout = nullptr;
    QWidget* m_checklist = nullptr;
    QList<QPushButton*> m_stageTicks;
    ProductionLaunchButton* m_launch = nullptr;
    QLabel* m_launchMessage = nullptr;
    // Monitor
    ProductionProgressRing* m_ring = nullptr;
    QLabel* m_stageCount = nullptr;
    QLabel* m_changeCount = nullptr;
    QWidget* m_controls = nullptr;
    QVBoxLayout* m_stageRows = nullptr;
    QWidget* m_logArea = nullptr;
    /// Turns the running stage's mark while a stage runs.
    QTimer* m_spin = nullptr;
    double m_spinAngle = 0;
    QVBoxLayout* m_logLines = nullptr;
};

} // namespace oryn
