#pragma once

#include "Core/Models/Audio/SoundDesignItem.h"

#include <QList>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace oryn {

class BoundSlider;
class SoundDesignStore;
class SyncCoalescer;

/// The floating "Sound Design" panel over a `SoundDesignStore`: search, category
/// chips, the volume, pitch and reverb modifiers, and the items with favourite,
/// preview (heard, with its progress) and Insert. Insert makes the item's sound
/// file and hands the item, with the volume and pitch, to `onInsertSound`.
class ORYNSoundDesignPanel : public QWidget {
    Q_OBJECT
public:
    using InsertSound =
        std::function<void(const SoundDesignItem& item, double volume, double pitchSemitones, double reverb)>;

    /// Takes ownership of `store`.
    ORYNSoundDesignPanel(SoundDesignStore* store, InsertSound onInsertSound, QWidget* parent = nullptr);
    ~ORYNSoundDesignPanel() override;

    SoundDesignStore& soundStore() { return *m_store; }
    void syncNow();

private:
    void sync();
    void rebuildRows();

    SoundDesignStore* m_store;
    InsertSound m_onInsert;
    SyncCoalescer* m_sync;
    QLineEdit* m_search = nullptr;
    QList<std::pair<int, QPushButton*>> m_chips; ///< category index (-1: All)
    BoundSlider* m_volume = nullptr;
    BoundSlider* m_pitch = nullptr;
    BoundSlider* m_reverb = nullptr;
    QLabel* m_problem = nullptr;
    QProgressBar* m_progress = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QString m_shownRows;
};

} // namespace oryn
