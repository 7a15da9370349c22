#pragma once

#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace oryn {

class ClipConformStore;
class EditorStore;
class SymbolView;
struct PanelProgressLine;

/// The floating "Clip Conform" panel: the current timeline's settings, "Scan" over
/// every media asset of the project, and one row per mismatch. A thin view over its
/// own ClipConformStore, dropped with the panel (a running scan with it).
class ORYNClipConformPanel : public QWidget {
    Q_OBJECT
public:
    explicit ORYNClipConformPanel(EditorStore& store, QWidget* parent = nullptr);
    ~ORYNClipConformPanel() override;

    ClipConformStore& conformStore() { return *m_conform; }
    /// Starts a scan of the open project's media against the current timeline.
    void scan();
    void sync();

private:
    void followDocument();
    QWidget* makeRow(int index);

    EditorStore& m_store;
    std::unique_ptr<ClipConformStore> m_conform;
    std::unique_ptr<PanelProgressLine> m_progress;
    QLabel* m_badge = nullptr;
    QPushButton* m_scan = nullptr;
    QLabel* m_reference = nullptr;
    QStackedWidget* m_content = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QLabel* m_summary = nullptr;
    QPushButton* m_conformAll = nullptr;
    SymbolView* m_emptySymbol = nullptr;
    QLabel* m_emptyText = nullptr;
};

} // namespace oryn
