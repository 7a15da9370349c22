#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace oryn {

class OutputDestinationsStore;
class SyncCoalescer;

/// The floating "Output Destinations" panel: the user's destinations with what
/// each is worth now (a writable folder with its free space, the reason it is
/// not, or "Not connected"), their switches, the default, deletion, and the sheet
/// that adds one.
class ORYNOutputDestinationsPanel : public QWidget {
    Q_OBJECT
public:
    /// The panel owns `store`.
    explicit ORYNOutputDestinationsPanel(OutputDestinationsStore* store, QWidget* parent = nullptr);

    OutputDestinationsStore& destStore() { return *m_store; }
    void syncNow();

private:
    void rebuildRows();

    OutputDestinationsStore* m_store;
    QLabel* m_count = nullptr;
    QLabel* m_unreadable = nullptr;
    QWidget* m_listArea = nullptr;
    QWidget* m_empty = nullptr;
    QWidget* m_rowsHost = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QWidget* m_sheet = nullptr;
    QComboBox* m_type = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_path = nullptr;
    QPushButton* m_add = nullptr;
    SyncCoalescer* m_sync = nullptr;
};

} // namespace oryn
