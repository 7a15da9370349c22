#pragma once

#include "Core/Models/Effects/SkyPreset.h"

#include <QAbstractButton>

namespace oryn {

/// One sky preset in the sky replacement panel: its colour swatch with its
/// symbol, outlined while selected, and its name (two lines at most) below.
class SkyPresetTile : public QAbstractButton {
    Q_OBJECT
public:
    SkyPresetTile(SkyPreset preset, QWidget* parent = nullptr);

    const SkyPreset& preset() const { return m_preset; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SkyPreset m_preset;
    bool m_selected = false;
};

} // namespace oryn
