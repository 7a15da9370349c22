#pragma once

#include <QString>
#include <QWidget>

namespace oryn {

/// The look of a pop-up button: the current choice and an up-and-down chevron.
class ORYNPopupLabel : public QWidget {
    Q_OBJECT
public:
    explicit ORYNPopupLabel(const QString& value, QWidget* parent = nullptr);
};

} // namespace oryn
