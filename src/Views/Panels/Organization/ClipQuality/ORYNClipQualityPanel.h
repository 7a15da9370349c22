#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace oryn {

class ClipQualityRun;
class EditorStore;
class SyncCoalescer;

/// The floating "Clip Quality" panel: one row per media clip of the primary
/// storyline with the graph's colour and audio scores (scaled by the confidence of
/// the shot under it) and, once measured, the clip's quality report as a badge.
/// "Analyze" measures the listed clips one after another and merges the reports at
/// the end; the run belongs to `runOwner` (the session), so it finishes even when
/// the panel closes. "Fix" and "Run All Fixes" send command texts.
class ORYNClipQualityPanel : public QWidget {
    Q_OBJECT
public:
    using CommandHook = std::function<void(const QString& command)>;
    using RunStarter = std::function<ClipQualityRun*()>;

    ORYNClipQualityPanel(EditorStore& store, CommandHook onAICommand, QObject* runOwner, QWidget* parent = nullptr);
    ~ORYNClipQualityPanel() override;

    bool isAnalyzingClips() const { return !m_run.isNull(); }
    /// Starts a run over the listed clips (as "Analyze" does); false while one runs.
    bool runClipQualityAnalysis();
    /// For tests: how the next run measures a file.
    void setRunStarter(RunStarter starter) { m_starter = std::move(starter); }
    QString emptyMessage() const;
    void syncNow();

private:
    void sync();

    EditorStore& m_store;
    CommandHook m_onAICommand;
    QObject* m_runOwner;
    RunStarter m_starter;
    QPointer<ClipQualityRun> m_run;
    SyncCoalescer* m_sync = nullptr;
    QStackedWidget* m_content = nullptr;
    QLabel* m_empty = nullptr;
    QLabel* m_count = nullptr;
    QPushButton* m_analyze = nullptr;
    QWidget* m_spinner = nullptr;
    QPushButton* m_runAll = nullptr;
    QVBoxLayout* m_rows = nullptr;
};

} // namespace oryn
