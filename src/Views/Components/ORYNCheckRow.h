#pragma once

#include "Views/Components/SyncCoalescer.h"

#include <QCheckBox>
#include <QString>
#include <QWidget>

class QLabel;

namespace oryn {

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

} // namespace oryn
