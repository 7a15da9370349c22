#pragma once

#include <QString>
#include <QWidget>

namespace oryn {

/// A label column (90 pt, wrapping) followed by the caller's control at the trailing edge.
class ORYNInspectorRow : public QWidget {
    Q_OBJECT
public:
    ORYNInspectorRow(const QString& label, QWidget* content, QWidget* parent = nullptr);
};

} // namespace oryn
