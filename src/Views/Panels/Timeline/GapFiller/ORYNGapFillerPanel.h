#pragma once

#include <QWidget>

#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QGridLayout;
class QVBoxLayout;

namespace oryn {

class GapFillerStore;
struct GapInfo;

/// The floating "Gap Filler" panel: the gap clips of the storyline found by Scan,
/// each with its times, its fill mode and "Fill"; the default mode for "Fill All";
/// the status of the last scan or fill. A thin view over GapFillerStore.
class ORYNGapFillerPanel : public QWidget {
    Q_OBJECT
public:
    explicit ORYNGapFillerPanel(std::unique_ptr<GapFillerStore> store, QWidget* parent = nullptr);
    ~ORYNGapFillerPanel() override;

    GapFillerStore& gaps() { return *m_store; }
    void sync();

private:
    QWidget* makeRow(const GapInfo& gap);

    std::unique_ptr<GapFillerStore> m_store;
    QLabel* m_count = nullptr;
    QGridLayout* m_modes = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_fillAll = nullptr;
    QCheckBox* m_autoFill = nullptr;
};

} // namespace oryn
