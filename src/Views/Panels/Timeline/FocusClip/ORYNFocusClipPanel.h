#pragma once

#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace oryn {

class FocusClipModel;
struct FocusClip;

/// The floating "Focus Clips" panel: the selected clips with their focus marks,
/// role, start and length, a context menu (focus, promote, demote) and, for the
/// row picked in the list, "Demote", "Promote" and "Focus". A thin view over
/// FocusClipModel.
class ORYNFocusClipPanel : public QWidget {
    Q_OBJECT
public:
    explicit ORYNFocusClipPanel(std::unique_ptr<FocusClipModel> model, QWidget* parent = nullptr);
    ~ORYNFocusClipPanel() override;

    FocusClipModel& model() { return *m_model; }
    void select(const std::optional<QString>& id);
    void sync();

private:
    QWidget* makeRow(const FocusClip& clip);

    std::unique_ptr<FocusClipModel> m_model;
    std::optional<QString> m_selected;
    QLabel* m_focusedCount = nullptr;
    QWidget* m_empty = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QLabel* m_footer = nullptr;
    QWidget* m_buttons = nullptr;
};

} // namespace oryn
