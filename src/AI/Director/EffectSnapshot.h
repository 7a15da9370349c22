#pragma once

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"

#include <QMap>
#include <QString>

namespace oryn {

struct CodableValue;

/// An effect as a timeline snapshot keeps it: its type and its parameters as text,
/// so two values compare equal exactly when their texts do (int(1) is not
/// double(1.0)). Identified by `effectID`.
struct EffectSnapshot {
    QString effectID;
    /// The clip whose stack holds it.
    QString clipID;
    QString effectType;
    QMap<QString, QString> parameters;

    /// The case name and the payload in parentheses: double(0.5), double(1.0),
    /// int(3), bool(true), string("soft") with quotes, backslashes and control
    /// characters escaped, and null bare. A double is the shortest decimal that reads
    /// back to it, always with a fraction. Lists and maps write each element with its
    /// qualified case name, map keys in sorted order.
    static QString parameterText(const CodableValue& value);

    static constexpr auto fields()
    {
        return std::tuple{field("effectID", &EffectSnapshot::effectID), field("clipID", &EffectSnapshot::clipID),
                          field("effectType", &EffectSnapshot::effectType),
                          field("parameters", &EffectSnapshot::parameters)};
    }
    bool operator==(const EffectSnapshot&) const = default;
};

Json toJson(const EffectSnapshot& effect);
/// Every key is required.
JsonStatus fromJson(const Json& j, EffectSnapshot& out);

} // namespace oryn
