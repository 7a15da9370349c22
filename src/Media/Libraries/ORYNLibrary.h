#pragma once

#include "Media/Libraries/LibraryStorageType.h"
#include "Platform/Foundation/Json.h"

#include <QDateTime>
#include <QString>

namespace oryn {

/// A named container for the user's media: where it lies, how it keeps its media,
/// what it holds (measured) and whether it is open or the default. JSON: all
/// eleven fields by name, required; dates as seconds since 2001-01-01 UTC.
struct ORYNLibrary {
    QString id;
    QString name;
    QString path;
    LibraryStorageType storageType = LibraryStorageType::managed;
    double sizeGB = 0;
    qint64 clipCount = 0;
    qint64 eventCount = 0;
    bool isOpen = false;
    bool isDefault = false;
    QDateTime lastOpenedDate;
    QDateTime createdDate;

    bool operator==(const ORYNLibrary&) const = default;
};

Json toJson(const ORYNLibrary& library);
JsonStatus fromJson(const Json& j, ORYNLibrary& out);

} // namespace oryn
