#pragma once

#include "Core/Models/CodableValue.h"
#include "Core/Models/Effects/EffectType.h"

#include <QString>
#include <QStringView>

namespace oryn::test {

/// The type a document would hold as `text`, read through the one door from stored
/// values, as a reader gives it: known or not, kept exactly.
inline EffectType storedEffectType(const QString& text)
{
    return EffectType::fromStored(CodableValue(text));
}
inline EffectType storedEffectType(QStringView text)
{
    return storedEffectType(text.toString());
}
inline EffectType storedEffectType(const char* text)
{
    return storedEffectType(QString::fromUtf8(text));
}

} // namespace oryn::test
