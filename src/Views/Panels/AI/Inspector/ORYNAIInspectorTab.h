#pragma once

#include "AI/Inspector/AIInspectorTabModel.h"

#include <QMap>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <span>

class QAbstractButton;
class QVBoxLayout;

namespace oryn {

class EditorStore;
class InspectorSectionFlags;
class ORYNClipQualityPanel;
class ORYNSmartFinishingQuickPanel;
class ORYNSocialCutdownPanel;
class Scheduler;
class SyncCoalescer;

/// The inspector's AI tab: one column of AI tools for the open project and the
/// selected clip, drawn from an AIInspectorTabModel. Every control ends in the
/// command sink (the window's typed-command router); a control whose command no
/// handler carries out, or every control without a sink, is disabled.
///
/// The tab follows the store's selected clip. The column is rebuilt from the
/// model whenever the store or an input changes
/// (coalesced to one rebuild per turn); the embedded clip quality and smart
/// finishing panels live as long as the tab. Main thread only.
class ORYNAIInspectorTab : public QWidget {
    Q_OBJECT
public:
    using CommandSink = std::function<void(const QString& command)>;
    /// Whether a command text has a handler of its own; without one every command counts as handled.
    using CommandAvailability = std::function<bool(const QString& command)>;

    /// `flags` (not owned) defaults to the shared section flags.
    ORYNAIInspectorTab(EditorStore& store, Scheduler& scheduler, CommandSink onAICommand,
                       CommandAvailability available = {}, InspectorSectionFlags* flags = nullptr,
                       QWidget* parent = nullptr);
    ~ORYNAIInspectorTab() override;

    AIInspectorTabModel& model() const { return *m_model; }
    void setTracker(QSet<QString> inFlight, QMap<QString, double> progress);
    /// Rebuilds now instead of on the next turn.
    void syncNow();

    /// A control of the tab by its object name ("quick_Silences", "tile_Auto-Grade",
    /// "feature_<key>", "bundle_<label>", "draftApply", …); null when not shown.
    QAbstractButton* control(const QString& name) const;
    ORYNSmartFinishingQuickPanel* smartFinishing() const { return m_smartFinishing; }
    ORYNSocialCutdownPanel* socialCutdowns() const { return m_socialCutdowns; }

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent* event) override;

private:
    /// Builds the column again, or only notes that it must while the tab is hidden.
    void sync();
    void rebuild();
    bool canSend(const QString& command) const;
    QWidget* section(AIInspectorElement element, QWidget* content, QWidget* parent);

    QWidget* moduleRow(QWidget* parent);
    QWidget* suggestionsContent(QWidget* parent);
    QWidget* commandArea(QWidget* parent);
    QWidget* quickGrid(std::span<const AIQuickCommand> commands, QWidget* parent);
    QWidget* lastResultContent(QWidget* parent);
    QWidget* pacingContent(QWidget* parent);
    QWidget* readinessContent(QWidget* parent);
    QWidget* legacyContent(QWidget* parent);
    QWidget* analysisContent(QWidget* parent);
    QWidget* brollContent(QWidget* parent);
    QWidget* clipActionsContent(QWidget* parent);
    QWidget* trackerContent(QWidget* parent);
    QWidget* draftContent(QWidget* parent);
    QWidget* exportContent(QWidget* parent);
    QWidget* historyContent(QWidget* parent);

    EditorStore& m_store;
    std::unique_ptr<AIInspectorTabModel> m_model;
    CommandAvailability m_available;
    InspectorSectionFlags* m_flags;
    SyncCoalescer* m_sync;
    QVBoxLayout* m_column;
    QPointer<QWidget> m_content;
    QList<AISuggestion> m_suggestions;
    bool m_stale = false;
    ORYNClipQualityPanel* m_clipQuality = nullptr;
    ORYNSmartFinishingQuickPanel* m_smartFinishing = nullptr;
    ORYNSocialCutdownPanel* m_socialCutdowns = nullptr;
};

} // namespace oryn
