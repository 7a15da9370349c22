#pragma once

#include "Core/Models/Effects/Effect.h"
#include "Core/Store/Audio/ClipSoundChain.h"

#include <QList>
#include <QSet>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace oryn {

class EditorStore;
class SyncCoalescer;

/// The sound treatments of the selected clip, as its own effects hold them (see
/// ClipSoundChain): plain sound effects, the entries of its effects rack and of an
/// older chain, in the order heard. Each node has an enable switch, its name, its
/// parameters as sliders (shown on demand, for the kinds the panel tunes) and a
/// remove button; the plus button appends a node of a chosen kind with that kind's
/// defaults. Every change is one named undo step on the clip (a slider drag is one
/// step), heard alike in playback and export. A node the mix does not hear says so,
/// and the line under the nodes names what is heard, what is off and what is not
/// heard. Without a selected clip nothing can be added and the panel says so.
class ORYNAudioEffectChainPanel : public QWidget {
    Q_OBJECT
public:
    explicit ORYNAudioEffectChainPanel(EditorStore& store, QWidget* parent = nullptr);
    ~ORYNAudioEffectChainPanel() override;

    /// The nodes shown (of the selected clip; none without one).
    QList<ClipSoundChain::Node> chain() const;
    /// The line under the nodes (or the empty panel's text).
    QString statusText() const;
    void addNode(int typeIndex);
    void removeNode(const QString& nodeKey);
    void toggleNode(const QString& nodeKey);
    void toggleExpanded(const QString& nodeKey);
    void setParameter(const QString& nodeKey, const QString& key, double value, const QString& mergeKey = {});
    void syncNow();

    /// "makeupGain" → "Makeup Gain".
    static QString parameterLabel(const QString& key);

private:
    void sync();
    void rebuild(const QList<ClipSoundChain::Node>& chain);
    QWidget* nodeRow(const ClipSoundChain::Node& node);
    void edit(const QString& mergeKey,
              const std::function<std::optional<ClipSoundChain::Change>(const QList<Effect>&)>& change);

    EditorStore& m_store;
    SyncCoalescer* m_sync;
    QSet<QString> m_expanded;
    bool m_dragging = false;
    int m_gesture = 0;
    QLabel* m_clipName = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_add = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QList<QWidget*> m_rowWidgets;
    QList<ClipSoundChain::Node> m_shown;
    QString m_shownClip;
};

} // namespace oryn
