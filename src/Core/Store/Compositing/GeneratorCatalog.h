#pragma once

#include "Core/Models/Animation/GeneratorClipTemplate.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace oryn {

/// The generators panel's fourteen built-in templates and how the panel narrows
/// them: by category ("All" first, then the categories in code-point order) and
/// by a search text found anywhere in the name, ignoring case.
namespace GeneratorCatalog {

const QList<GeneratorClipTemplate>& catalog();
QStringList categories();
QList<GeneratorClipTemplate> filtered(const QString& category, const QString& search);

} // namespace GeneratorCatalog

} // namespace oryn
