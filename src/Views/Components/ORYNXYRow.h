/*
 * Holds a binding and a label pointer for each of x and y.
 */
#pragma once

#include "Views/Components/SyncCoalescer.h"

#include <QString>
#include <QWidget>

class QLabel;

namespace oryn {

/// A read-only pair of whole-number coordinates.
class ORYNXYRow : public QWidget {
    Q_OBJECT
public:
    ORYNXYRow(const QString& label, Binding<double> x, Binding<double> y, QWidget* parent = nullptr);
    void sync();
    QString xText() const;
    QString yText() const;

private:
    Binding<double> m_x;
    Binding<double> m_y;
    // Neither label pointer has a default, so the constructor must set both.
    QLabel* m_xLabel;
    QLabel* m_yLabel;
};

} // namespace oryn
