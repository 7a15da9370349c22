#pragma once

#include <QWidget>

namespace oryn {

/// The J/K/L legend row at the foot of the browser.
class BrowserTransportLegend : public QWidget {
public:
    explicit BrowserTransportLegend(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace oryn
