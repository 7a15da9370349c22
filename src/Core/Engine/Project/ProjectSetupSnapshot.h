#pragma once

#include "Core/Engine/Project/ModeLayoutOverrideSnapshot.h"
#include "Core/Engine/Project/ProjectSetupSnapshotFields.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace oryn {

using SetupFlagMap = QMap<QString, bool>;
using SetupCountMap = QMap<QString, qint64>;
using ModeLayoutOverrideMap = QMap<QString, ModeLayoutOverrideSnapshot>;

/// The editor setup record of a project (`projectSetup` inside `project.json`).
///
/// A file format only: nothing reads its values to drive behaviour and the system
/// never builds one. It is decoded whenever its document is decoded and encoded
/// with the same keys, so unknown keys are dropped and absent members stay absent.
/// The members come from the one table in ProjectSetupSnapshotFields.h.
struct ProjectSetupSnapshot {
#define ORYN_SETUP_REQUIRED_MEMBER(name) QString name;
#define ORYN_SETUP_OPTIONAL_MEMBER(Type, name) std::optional<Type> name;
    ORYN_PROJECT_SETUP_FIELDS(ORYN_SETUP_REQUIRED_MEMBER, ORYN_SETUP_OPTIONAL_MEMBER)
#undef ORYN_SETUP_REQUIRED_MEMBER
#undef ORYN_SETUP_OPTIONAL_MEMBER

    bool operator==(const ProjectSetupSnapshot&) const = default;

    /// Every key of the record in declaration order, and the required ones.
    static const QStringList& allKeys();
    static const QStringList& requiredKeys();
};

Json toJson(const ProjectSetupSnapshot& value);
JsonStatus fromJson(const Json& j, ProjectSetupSnapshot& out);

} // namespace oryn
