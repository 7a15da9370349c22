#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QSlider;
class QStackedWidget;
class QVBoxLayout;

namespace oryn {

class CreatorBriefStore;
class DurationFinalizerModel;
class SyncCoalescer;

/// The floating "Duration Finalizer" panel: the brief of the current timeline, its
/// platform's target range, the recommended or a custom length, and "Apply to
/// Brief", which stores the chosen length in the brief.
class ORYNDurationFinalizerPanel : public QWidget {
    Q_OBJECT
public:
    ORYNDurationFinalizerPanel(CreatorBriefStore& briefs, const QString& projectID, QWidget* parent = nullptr);
    ~ORYNDurationFinalizerPanel() override;

    DurationFinalizerModel& model() { return *m_model; }
    void apply();
    void syncNow();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void sync();
    // The empty state, and the brief's sections top to bottom.
    void buildEmptyState();
    void buildPlatform(QVBoxLayout* items, QWidget* body);
    void buildModeSegments(QVBoxLayout* items, QWidget* body);
    void buildRecommendationCard(QVBoxLayout* items, QWidget* body);
    void buildCustomDuration(QVBoxLayout* items, QWidget* body);

    DurationFinalizerModel* m_model;
    SyncCoalescer* m_sync;
    QStackedWidget* m_content = nullptr;
    QLabel* m_platform = nullptr;
    QLabel* m_target = nullptr;
    QPushButton* m_modeButtons[2] = {nullptr, nullptr};
    QLabel* m_recommended = nullptr;
    QLabel* m_basedOn = nullptr;
    QWidget* m_custom = nullptr;
    QLabel* m_customValue = nullptr;
    QSlider* m_slider = nullptr;
    QWidget* m_warning = nullptr;
    QLabel* m_warningText = nullptr;
    QPushButton* m_apply = nullptr;
    QLabel* m_confirmation = nullptr;
    QLabel* m_error = nullptr;
};

} // namespace oryn
