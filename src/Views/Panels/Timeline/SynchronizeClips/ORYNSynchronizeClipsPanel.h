#pragma once

#include <QList>
#include <QWidget>

#include <memory>

class QHBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace oryn {

class PanelSwitch;
class SymbolView;
class SynchronizeClipsStore;

/// The floating "Synchronize Clips" panel: a list of clips, the method chips, three
/// options and "Synchronize", which records the configuration in the status line.
/// It aligns nothing (the "Synchronize Clips…" command does); a thin view over its
/// own SynchronizeClipsStore, dropped with the panel.
class ORYNSynchronizeClipsPanel : public QWidget {
    Q_OBJECT
public:
    explicit ORYNSynchronizeClipsPanel(QWidget* parent = nullptr);
    ~ORYNSynchronizeClipsPanel() override;

    SynchronizeClipsStore& store() { return *m_store; }
    void sync();

private:
    void buildHeader(QVBoxLayout* column);
    QWidget* buildClipsCard(QWidget* body);
    QWidget* buildOptionsCard(QWidget* body);
    void buildActionBar(QVBoxLayout* column);
    QWidget* makeRow(int index);

    std::unique_ptr<SynchronizeClipsStore> m_store;
    QHBoxLayout* m_methods = nullptr;
    QStackedWidget* m_listOrEmpty = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QList<PanelSwitch*> m_options;
    QProgressBar* m_progress = nullptr;
    SymbolView* m_check = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_synchronize = nullptr;
};

} // namespace oryn
