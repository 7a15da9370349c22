#pragma once

#include "Export/OutputDestType.h"
#include "Platform/Foundation/Json.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace oryn {

/// One place the user keeps for finished exports.
struct OutputDestination {
    QString id;
    QString name;
    OutputDestType type = OutputDestType::localFolder;
    /// As typed: a folder ("~" allowed) or a URL.
    QString path;
    bool isDefault = false;
    bool isEnabled = true;
    bool autoCopyOnExport = false;
    QStringList exportPresets;
    std::optional<QDateTime> lastUsed;
    QString note;

    bool operator==(const OutputDestination&) const = default;
};

Json toJson(const OutputDestination& d);
JsonStatus fromJson(const Json& j, OutputDestination& out);

} // namespace oryn
