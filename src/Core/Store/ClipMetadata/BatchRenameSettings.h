#pragma once

#include "Core/Store/ClipMetadata/RenameCaseMode.h"

#include <QString>

namespace oryn {

/// The batch rename sheet's settings, as a value the naming reads.
struct BatchRenameSettings {
    QString pattern = QStringLiteral("{name}");
    qint64 startIndex = 1;
    qint64 indexPadding = 2;
    QString addPrefix;
    QString addSuffix;
    RenameCaseMode caseMode = RenameCaseMode::unchanged;
    QString findText;
    QString replaceText;

    bool operator==(const BatchRenameSettings&) const = default;
};

} // namespace oryn
