#pragma once

#include "Core/Models/Effect.h"

#include <QList>
#include <QSet>
#include <QWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace oryn {

class EditorStore;
class SyncCoalescer;

/// The audio effect chain of the selected clip: its entries in order, each with an
/// enable switch, its kind, its parameters as sliders (shown on demand) and a remove
/// button, and a plus button that appends an entry of a chosen kind with that kind's
/// defaults. Every change is one undo step on the clip (a slider drag is one step),
/// so the chain follows copy, paste and undo; the panel follows the selection. An
/// entry the mix does not process yet says so.
class ORYNAudioEffectChainPanel : public QWidget {
    Q_OBJECT
public:
    explicit ORYNAudioEffectChainPanel(EditorStore& store, QWidget* parent = nullptr);
    ~ORYNAudioEffectChainPanel() override;

    /// The chain shown (of the selected clip; empty without one).
    QList<Effect> chain() const;
    void addNode(int typeIndex);
    void removeNode(const QString& nodeID);
    void toggleNode(const QString& nodeID);
    void toggleExpanded(const QString& nodeID);
    void setParameter(const QString& nodeID, const QString& key, double value, const QString& mergeKey = {});
    void syncNow();

    /// "makeupGain" → "Makeup Gain".
    static QString parameterLabel(const QString& key);

private:
    void sync();
    void rebuild(const QList<Effect>& chain);
    QWidget* nodeRow(const Effect& node);
    void edit(const QString& step, const QString& mergeKey, const std::function<void(QList<Effect>&)>& change);

    EditorStore& m_store;
    SyncCoalescer* m_sync;
    QSet<QString> m_expanded;
    bool m_dragging = false;
    int m_gesture = 0;
    QLabel* m_clipName = nullptr;
    QPushButton* m_add = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QList<QWidget*> m_rowWidgets;
    QList<Effect> m_shown;
    QString m_shownClip;
};

} // namespace oryn
