#pragma once

#include <QWidget>

#include <memory>

class QCheckBox;
class QGridLayout;
class QLabel;
class QPushButton;

namespace oryn {

class TrimmingToolsModel;

/// The floating "Trimming Tools" panel: the six tools, the selected clip's in,
/// out and duration, nudges of the in and out point (±1, ±5, ±10 frames) with the
/// chosen tool, the Snap and Linked options, and "Extend to PH" or "Cut at PH"
/// for those tools. A thin view over TrimmingToolsModel.
class ORYNTrimmingToolsPanel : public QWidget {
    Q_OBJECT
public:
    explicit ORYNTrimmingToolsPanel(std::unique_ptr<TrimmingToolsModel> model, QWidget* parent = nullptr);
    ~ORYNTrimmingToolsPanel() override;

    TrimmingToolsModel& model() { return *m_model; }
    void sync();

private:
    QWidget* makeNudgeRow(bool inPoint);

    std::unique_ptr<TrimmingToolsModel> m_model;
    QGridLayout* m_tools = nullptr;
    QLabel* m_description = nullptr;
    QLabel* m_clipName = nullptr;
    QLabel* m_in = nullptr;
    QLabel* m_out = nullptr;
    QLabel* m_duration = nullptr;
    QCheckBox* m_snap = nullptr;
    QCheckBox* m_linked = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_action = nullptr;
};

} // namespace oryn
