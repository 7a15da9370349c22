#pragma once

#include "Core/Store/Color/ColorLabelStore.h"

#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace oryn {

class SyncCoalescer;

/// The floating "Color Labels" panel: the current timeline's clips with their
/// labels, a label filter, a name search and the panel's selection marks. A label
/// chosen in a row's menu or in the "Apply to selected:" strip reaches the clips
/// as one undo step (through the store's writer).
class ORYNColorLabelPanel : public QWidget {
    Q_OBJECT
public:
    explicit ORYNColorLabelPanel(ColorLabelStore::Writer writer, QWidget* parent = nullptr);
    ~ORYNColorLabelPanel() override;

    ColorLabelStore& labelStore() { return *m_store; }
    void syncNow();

    QLabel* countLabel() const { return m_count; }
    QLabel* statusLabel() const { return m_status; }
    QLineEdit* searchField() const { return m_search; }
    QPushButton* allChip() const { return m_allChip; }
    /// The filter chip of a label (none has none: null).
    QPushButton* filterChip(ClipColorLabel label) const;
    QWidget* applyStrip() const { return m_applyStrip; }
    QPushButton* applyButton(ClipColorLabel label) const { return m_applyButtons[size_t(label)]; }
    QPushButton* selectAllButton() const { return m_selectAll; }
    QPushButton* selectNoneButton() const { return m_selectNone; }
    /// The rows shown, in order (each row's object name is its record's id).
    QList<QWidget*> rows() const;
    QWidget* emptyState() const { return m_empty; }

private:
    void sync();
    QWidget* makeRow(const LabeledClip& clip, QWidget* parent);

    ColorLabelStore* m_store;
    SyncCoalescer* m_sync;
    QLabel* m_count = nullptr;
    QLabel* m_status = nullptr;
    QLineEdit* m_search = nullptr;
    QPushButton* m_allChip = nullptr;
    std::array<QPushButton*, 9> m_chips{};
    QWidget* m_applyStrip = nullptr;
    std::array<QPushButton*, 9> m_applyButtons{};
    QPushButton* m_selectAll = nullptr;
    QPushButton* m_selectNone = nullptr;
    QWidget* m_listHolder = nullptr;
    QVBoxLayout* m_list = nullptr;
    QWidget* m_empty = nullptr;
};

} // namespace oryn
