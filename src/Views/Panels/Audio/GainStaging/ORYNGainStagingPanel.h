#pragma once

#include <QList>
#include <QMap>
#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace oryn {

class EditorStore;
class GainStagingStore;
class SyncCoalescer;

/// The floating "Gain Staging" panel: measures the audio clips of the primary
/// storyline (each over its own source range, off the GUI thread), lists them with
/// level bars, a status dot and a gain stepper each, normalises all or the
/// selected ones to a target and hands the gains (clip id → dB) to `onApplyGains`.
class ORYNGainStagingPanel : public QWidget {
    Q_OBJECT
public:
    using ApplyHandler = std::function<void(const QMap<QString, double>&)>;

    ORYNGainStagingPanel(EditorStore& store, ApplyHandler onApplyGains, QWidget* parent = nullptr);
    ~ORYNGainStagingPanel() override;

    GainStagingStore& gainStore() { return *m_gains; }
    /// Measures the current timeline (the panel does this when it is first shown).
    void analyze();
    void applyToTimeline();
    void syncNow();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void sync();
    void rebuildRows();

    EditorStore& m_store;
    GainStagingStore* m_gains;
    ApplyHandler m_onApply;
    SyncCoalescer* m_sync;
    bool m_started = false;
    QLabel* m_count = nullptr;
    QComboBox* m_target = nullptr;
    QStackedWidget* m_content = nullptr;
    QProgressBar* m_progress = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QList<QWidget*> m_rowWidgets;
    QPushButton* m_normalizeSelected = nullptr;
    /// The buttons that act on the tracks: off while there are none or they are being measured.
    QList<QPushButton*> m_trackActions;
};

} // namespace oryn
