#pragma once

#include "Core/Models/Effects/KeyerParams.h"
#include "Core/Models/Timeline/Clip.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QHBoxLayout;

namespace oryn {

class BoundSegmentedPicker;
class CommitLineEdit;
class ORYNCheckRow;
class ORYNSliderRow;
class PanelSwitch;

/// The effects inspector's "KEYER" section: a chroma or luma key for the clip it
/// shows, switched on or off. It loads the clip's keyer when the clip changes
/// (a restore commits nothing) and hands the whole values to `onKeyerChange` on
/// every change the user makes, or none when switched off; the viewer and the
/// export then key the clip.
class ORYNKeyerSection : public QWidget {
    Q_OBJECT
public:
    using Change = std::function<void(const std::optional<KeyerParams>&)>;
    ORYNKeyerSection(std::optional<Clip> clip, Change onKeyerChange, QWidget* parent = nullptr);

    /// Shows another clip; its keyer is read back only when its id differs.
    void setClip(const std::optional<Clip>& clip);
    bool isOn() const { return m_enabled; }
    const KeyerParams& params() const { return m_params; }
    QList<QAbstractButton*> swatches() const { return m_swatches; }
    BoundSegmentedPicker* modePicker() const { return m_mode; }
    PanelSwitch* enabledSwitch() const { return m_switch; }
    QWidget* chromaControls() const { return m_chroma; }
    QWidget* lumaControls() const { return m_luma; }

private:
    QHBoxLayout* buildTopRow(QWidget* content);
    QWidget* buildChromaControls();
    QWidget* buildLumaControls();
    QWidget* buildCommonControls();
    /// A slider row for the keyer parameter `key`, labelled and ranged as its schema says.
    void addSlider(QWidget* into, const char* key, double KeyerParams::*field);
    void restore();
    void commit();
    void edit(const std::function<void(KeyerParams&)>& change);
    void sync();

    std::optional<Clip> m_clip;
    Change m_onChange;
    KeyerParams m_params;
    bool m_enabled = false;
    BoundSegmentedPicker* m_mode = nullptr;
    PanelSwitch* m_switch = nullptr;
    QWidget* m_controls = nullptr;
    QWidget* m_chroma = nullptr;
    QWidget* m_luma = nullptr;
    CommitLineEdit* m_hue = nullptr;
    QList<QAbstractButton*> m_swatches;
    QList<ORYNSliderRow*> m_sliders;
    QList<ORYNCheckRow*> m_checks;
};

} // namespace oryn
