#pragma once

#include <QString>
#include <QWidget>

namespace oryn {

/// A read-only label and value.
class ORYNInfoRow : public QWidget {
    Q_OBJECT
public:
    ORYNInfoRow(const QString& label, const QString& value, QWidget* parent = nullptr);
};

} // namespace oryn
