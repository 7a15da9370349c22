#pragma once

#include "Core/Engine/Audio/Effects/AudioCreativeEffectSettings.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QVBoxLayout;

namespace oryn {

class AudioCreativeStore;
class EditorStore;
class SyncCoalescer;

/// The floating "Audio FX" panel: a palette of the ten creative effects filtered by
/// category, the chain built from it (switch, intensity, reorder by dragging,
/// remove, "Clear All") and "Apply Chain", which hands the enabled entries on in
/// chain order. The header names the editor's selected clip while there is one.
class ORYNAudioCreativePanel : public QWidget {
    Q_OBJECT
public:
    using ApplyHandler = std::function<void(const QList<AudioCreativeEffectSettings>&)>;

    ORYNAudioCreativePanel(EditorStore& store, ApplyHandler onApply, QWidget* parent = nullptr);
    ~ORYNAudioCreativePanel() override;

    AudioCreativeStore& creativeStore() { return *m_creative; }
    void syncNow();

private:
    void buildHeader(QVBoxLayout* column);
    void buildCategoryFilter(QVBoxLayout* column);
    void buildChain(QVBoxLayout* column);
    void buildActions(QVBoxLayout* column);
    void sync();
    void rebuildPalette();
    void rebuildChain();

    EditorStore& m_store;
    ApplyHandler m_onApply;
    AudioCreativeStore* m_creative;
    SyncCoalescer* m_sync;
    QLabel* m_clipName = nullptr;
    QList<QPushButton*> m_chips;
    QGridLayout* m_palette = nullptr;
    QString m_paletteCategory;
    QLabel* m_chainTitle = nullptr;
    QPushButton* m_clearAll = nullptr;
    QLabel* m_hint = nullptr;
    QListWidget* m_chain = nullptr;
    QStringList m_chainIds; ///< the rows shown, by entry id
    QPushButton* m_apply = nullptr;
};

} // namespace oryn
