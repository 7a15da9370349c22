#pragma once

#include "Core/Models/Audio/AmbientLayer.h"

#include <QList>
#include <QWidget>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace oryn {

class AmbientLayerRow;
class AmbientSoundStore;
class BoundSlider;
class BoundStepper;
class BoundToggle;
class PanelSwitch;
class SheetHost;
class SyncCoalescer;

/// The floating "Ambient Sound" panel over an `AmbientSoundStore`: the stack of
/// ambience layers (added from the preset picker; level, pan and switch each), the
/// master level with the stack's preview (heard, with its progress), the room-tone
/// settings and "Insert to Timeline", which hands the enabled layers and the master
/// level to `onInsertAmbient`. "Record…" calls `onRecordRoomTone` with the room-tone
/// length; it is enabled only while the store can record room tone (an input is
/// there) and reads "Stop" while a take runs.
class ORYNAmbientSoundPanel : public QWidget {
    Q_OBJECT
public:
    using InsertAmbient = std::function<void(const QList<AmbientLayer>& layers, double masterVolume)>;
    using RecordRoomTone = std::function<void(double seconds)>;

    /// Takes ownership of `store`.
    ORYNAmbientSoundPanel(AmbientSoundStore* store, InsertAmbient onInsertAmbient, RecordRoomTone onRecordRoomTone = {},
                          QWidget* parent = nullptr);
    ~ORYNAmbientSoundPanel() override;

    AmbientSoundStore& ambientStore() { return *m_store; }
    bool isPresetPickerShown() const { return m_showPicker; }
    void setPresetPickerShown(bool shown);
    QWidget* presetPicker() const;
    void syncNow();

private:
    void buildHeader(QVBoxLayout* column);
    void buildMaster(QVBoxLayout* column);
    void buildLayerList(QVBoxLayout* column);
    void buildRoomTone(QVBoxLayout* column);
    QWidget* buildRoomToneSample(QWidget* roomTone);
    void buildActions(QVBoxLayout* column);
    void sync();
    void rebuildRows();
    QWidget* makePresetPicker(QWidget* parent);

    AmbientSoundStore* m_store;
    InsertAmbient m_onInsert;
    RecordRoomTone m_onRecord;
    SyncCoalescer* m_sync;
    bool m_showPicker = false;
    SheetHost* m_picker = nullptr;
    BoundSlider* m_master = nullptr;
    QLabel* m_masterValue = nullptr;
    QPushButton* m_preview = nullptr;
    QProgressBar* m_progress = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QWidget* m_empty = nullptr;
    QList<AmbientLayerRow*> m_rowViews;
    QString m_shownRows;
    PanelSwitch* m_roomTone = nullptr;
    QWidget* m_sampleRow = nullptr;
    BoundStepper* m_sampleSeconds = nullptr;
    QPushButton* m_record = nullptr;
    BoundToggle* m_atGaps = nullptr;
    QPushButton* m_insert = nullptr;
    QLabel* m_status = nullptr;
};

} // namespace oryn
