#pragma once

#include "Core/Store/Palette/CommandPaletteItem.h"

#include <QList>
#include <QWidget>

#include <functional>

class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace oryn {

class CommandPaletteModel;
class LearningModuleStore;
class PaletteRowView;
class SyncCoalescer;
class UserDefaults;

/// The command palette sheet (640 × 460): a query field, then the recent rows and the
/// rows that match the query. Up and Down move the selection (an event filter on the
/// field sees them first), Return or a click runs the selected row, Escape closes
/// without running anything; the pointer over a row selects it.
///
/// Running a row records it as recent, closes the palette (`onDismiss`) and hands
/// the row to `onRun`; a learning module row is made active by the palette's model
/// itself. The palette reads the learning modules `learning` publishes.
class ORYNCommandPalette : public QWidget {
    Q_OBJECT
public:
    ORYNCommandPalette(LearningModuleStore& learning, UserDefaults& defaults,
                       std::function<void(const CommandPaletteItem&)> onRun, std::function<void()> onDismiss,
                       QWidget* parent = nullptr);
    ~ORYNCommandPalette() override;

    CommandPaletteModel& model() const { return *m_model; }
    QLineEdit* queryField() const { return m_query; }
    /// The row widget at an index of the combined list, or null (the divider).
    QWidget* rowWidget(int index) const;
    /// Whether the row at `index` draws as selected.
    bool isRowHighlighted(int index) const;
    QScrollArea* scrollArea() const { return m_scroll; }
    /// Runs pending updates now (tests).
    void syncNow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent* event) override;

private:
    void rebuildRows();
    void syncSelection();
    void activate();
    void dismiss();

    CommandPaletteModel* m_model = nullptr;
    std::function<void(const CommandPaletteItem&)> m_onRun;
    std::function<void()> m_onDismiss;
    QLineEdit* m_query = nullptr;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_list = nullptr;
    QList<PaletteRowView*> m_rows; ///< by combined index; null at the divider
    QList<QString> m_shownIDs;
    SyncCoalescer* m_sync = nullptr;
};

} // namespace oryn
