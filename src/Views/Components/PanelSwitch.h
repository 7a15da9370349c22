#pragma once

#include "Views/Components/SyncCoalescer.h"

#include <QAbstractButton>

namespace oryn {

/// The panels' small on/off switch in the accent colour, bound to a Boolean.
class PanelSwitch : public QAbstractButton {
    Q_OBJECT

public:
    explicit PanelSwitch(Binding<bool> value, QWidget* parent = nullptr);
    void sync();
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Binding<bool> m_value;
};

} // namespace oryn
