#pragma once

#include <QWidget>

namespace oryn {

/// A small rounded "BETA" label in AI purple.
class BetaPill : public QWidget {
    Q_OBJECT
public:
    explicit BetaPill(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
};

} // namespace oryn
