#pragma once

#include "Views/Components/SyncCoalescer.h"

#include <QCheckBox>
#include <QWidget>

class QLabel;

namespace oryn {

/// A label column (90 pt, wrapping) followed by the caller's control at the trailing edge.
class ORYNInspectorRow : public QWidget {
    Q_OBJECT
public:
    ORYNInspectorRow(const QString& label, QWidget* content, QWidget* parent = nullptr);
};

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
    QLabel* m_xLabel;
    QLabel* m_yLabel;
};

/// The look of a pop-up button: the current choice and an up-and-down chevron.
class ORYNPopupLabel : public QWidget {
    Q_OBJECT
public:
    explicit ORYNPopupLabel(const QString& value, QWidget* parent = nullptr);
};

/// A small checkbox with its label; only the box toggles.
class ORYNCheckRow : public QWidget {
    Q_OBJECT
public:
    ORYNCheckRow(const QString& label, Binding<bool> value, QWidget* parent = nullptr);
    void sync();
    QCheckBox* box() const { return m_box; }
    QLabel* label() const { return m_label; }

private:
    Binding<bool> m_value;
    QCheckBox* m_box;
    QLabel* m_label;
};

/// A read-only label and value.
class ORYNInfoRow : public QWidget {
    Q_OBJECT
public:
    ORYNInfoRow(const QString& label, const QString& value, QWidget* parent = nullptr);
};

} // namespace oryn
