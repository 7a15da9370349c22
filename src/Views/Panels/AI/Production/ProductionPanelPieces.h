#pragma once

#include "AI/Director/ProductionLogEntry.h"
#include "AI/Director/StageState.h"

#include <QColor>
#include <QPushButton>
#include <QString>
#include <QWidget>

class QLabel;

namespace oryn {

/// The small drawn parts of the production panel.
namespace ProductionPanelPieces {

/// A builder section's heading: a purple symbol and the title in capitals.
QWidget* sectionHeader(const QString& symbol, const QString& title, QWidget* parent);
/// A control button (Resume, Skip, Pause, Cancel, Reset) tinted `color`.
QPushButton* controlButton(const QString& title, const QColor& color, QWidget* parent);
/// A choice button whose look follows its checked state (cards and pills).
void styleChoice(QPushButton* button, const QString& name, double fillOpacity, double outline);
QColor stageColor(StageState state);
QColor logColor(ProductionLogLevel level);

} // namespace ProductionPanelPieces

/// The monitor's ring: the completed fraction from the top, clockwise, with its percentage.
class ProductionProgressRing : public QWidget {
public:
    explicit ProductionProgressRing(QWidget* parent = nullptr);
    void setFraction(double fraction, const QString& text);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    double m_fraction = 0;
    QString m_text;
};

/// "Produce My Video" on the purple-to-magenta gradient.
class ProductionLaunchButton : public QPushButton {
public:
    explicit ProductionLaunchButton(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
};

} // namespace oryn
