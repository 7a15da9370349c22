#pragma once

#include "Core/Models/Audio/AmbientLayer.h"

#include <QString>
#include <QWidget>

class QLabel;

namespace oryn {

class AmbientSoundStore;
class BoundSlider;
class BoundToggle;

/// One layer of the ambient sound panel: its switch, preset, level and remove
/// button; while selected also its level and pan sliders and its waveform. A click
/// on the row outside its controls selects it. Reads and writes the layer through
/// the store.
class AmbientLayerRow : public QWidget {
    Q_OBJECT
public:
    AmbientLayerRow(AmbientSoundStore& store, QString layerID, bool selected, QWidget* parent = nullptr);
    void sync();
    const QString& layerID() const { return m_id; }

    /// The symbol every view of a preset shows.
    static QString symbolOf(AmbientPreset preset);
    /// "C" at exactly 0, else L or R and the whole percentage: −0.5 reads L50.
    static QString panText(double pan);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    AmbientSoundStore& m_store;
    QString m_id;
    bool m_selected;
    BoundToggle* m_enabled = nullptr;
    QLabel* m_level = nullptr;
    BoundSlider* m_volume = nullptr;
    BoundSlider* m_pan = nullptr;
    QLabel* m_panValue = nullptr;
    QWidget* m_waveform = nullptr;
};

} // namespace oryn
