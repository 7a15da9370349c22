#pragma once

#include <QWidget>

#include <memory>

class QAbstractButton;
class QLabel;
class QVBoxLayout;

namespace oryn {

class AuditionPanelModel;
class SyncCoalescer;

/// The floating "Auditions" panel: the current timeline's audition groups, the
/// shown group's takes with previous/next, a click to pick a take, Finalize and
/// the plus that makes a group of the selected clip. A thin view over
/// AuditionPanelModel; every edit is one of the store's audition steps.
class ORYNAuditionPanel : public QWidget {
    Q_OBJECT
public:
    explicit ORYNAuditionPanel(std::unique_ptr<AuditionPanelModel> model, QWidget* parent = nullptr);
    ~ORYNAuditionPanel() override;

    AuditionPanelModel& model() { return *m_model; }
    void syncNow();

private:
    void sync();
    void buildGroup(QVBoxLayout* column);

    std::unique_ptr<AuditionPanelModel> m_model;
    SyncCoalescer* m_sync = nullptr;
    QLabel* m_count = nullptr;
    QAbstractButton* m_plus = nullptr;
    QWidget* m_content = nullptr;
};

} // namespace oryn
