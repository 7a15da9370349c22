#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

#include <memory>

class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace oryn {

class ClipInfoStore;
class SyncCoalescer;
struct ClipProperty;

/// The floating "Clip Info" panel: the selected clip's 22 properties by category,
/// its notes (kept in its media asset) and a copy button that puts the listed rows
/// on the clipboard.
class ORYNClipInfoPanel : public QWidget {
    Q_OBJECT
public:
    explicit ORYNClipInfoPanel(std::unique_ptr<ClipInfoStore> store, QWidget* parent = nullptr);
    ~ORYNClipInfoPanel() override;

    ClipInfoStore& store() { return *m_store; }
    /// The header's copy button.
    void copyAll();
    void syncNow();

private:
    void sync();
    /// Builds the rows for `shown` (the category's properties); a sync that changes only
    /// values sets their texts instead.
    void rebuildRows(const QList<ClipProperty>& shown);

    std::unique_ptr<ClipInfoStore> m_store;
    SyncCoalescer* m_sync;
    QStackedWidget* m_content = nullptr;
    QHBoxLayout* m_chips = nullptr;
    QList<QPushButton*> m_chipButtons;
    /// The category the chips show as chosen.
    QString m_chipsShownFor;
    QVBoxLayout* m_rows = nullptr;
    /// The labels of the rows built, and their value texts, in order.
    QStringList m_rowLabels;
    QList<QLabel*> m_values;
    QPlainTextEdit* m_notes = nullptr;
    QLabel* m_status = nullptr;
};

} // namespace oryn
