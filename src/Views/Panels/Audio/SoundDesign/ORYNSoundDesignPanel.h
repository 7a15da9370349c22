#pragma once

#include "Core/Models/Audio/SoundDesignItem.h"

#include <QList>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;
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
    /// Brings the panel up to date at once, every row built.
    void syncNow();

    /// How many item rows one turn of the event loop builds: a row is a dozen styled
    /// widgets, and the whole catalogue built and shown in one turn held the window
    /// for longer than a frame on opening.
    static constexpr int kRowsPerTurn = 8;

private:
    void buildHeader(QVBoxLayout* column);
    void buildCategoryChips(QVBoxLayout* column);
    void buildModifiers(QVBoxLayout* column);
    void sync();
    void rebuildRows();
    void buildMoreRows(qsizetype count);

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
    QList<SoundDesignItem> m_rowItems; ///< the items the rows show, built or still to build
    qsizetype m_built = 0;
    QTimer* m_more;
};

} // namespace oryn
