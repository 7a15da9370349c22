#pragma once

#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace oryn {

class ClipConnectionsModel;
struct ClipConnection;

/// The floating "Clip Connections" panel: the timeline's connected clips with
/// their anchor, offset (nudged a frame at a time), gap behaviour and tick, a
/// search over names and anchors, and "Apply", which writes the offsets and ticks
/// back. A thin view over ClipConnectionsModel.
class ORYNClipConnectionsPanel : public QWidget {
    Q_OBJECT
public:
    explicit ORYNClipConnectionsPanel(std::unique_ptr<ClipConnectionsModel> model, QWidget* parent = nullptr);
    ~ORYNClipConnectionsPanel() override;

    ClipConnectionsModel& model() { return *m_model; }
    void sync();

private:
    QWidget* makeRow(const ClipConnection& connection);

    std::unique_ptr<ClipConnectionsModel> m_model;
    std::optional<QString> m_selected;
    QLineEdit* m_search = nullptr;
    QWidget* m_empty = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QLabel* m_footer = nullptr;
};

} // namespace oryn
