#pragma once

#include <QColor>
#include <QString>

namespace oryn {

/// One shown parameter of a motion template: a text, a number or a colour (the
/// fields of the other kinds hold "", 0 and white).
struct TemplateParam {
    enum class ParamKind { text, number, color, flag };

    QString id;
    QString name;
    ParamKind kind = ParamKind::text;
    QString stringValue;
    double doubleValue = 0;
    QColor colorValue = Qt::white;
};

} // namespace oryn
