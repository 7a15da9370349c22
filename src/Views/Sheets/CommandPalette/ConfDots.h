#pragma once

#include <QWidget>

namespace oryn {

/// The small confidence reading on the palette's selected row: five dots, one
/// filled per fifth of the confidence, then the value with two decimals.
class ConfDots : public QWidget {
    Q_OBJECT
public:
    explicit ConfDots(double confidence, QWidget* parent = nullptr);
    double confidence() const { return m_confidence; }
    /// How many of the five dots are filled.
    int filledDots() const;
    QString text() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    double m_confidence;
};

} // namespace oryn
