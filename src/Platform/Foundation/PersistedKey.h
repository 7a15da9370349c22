#pragma once

#include "Platform/Foundation/Json.h"

#include <QList>
#include <QString>

#include <functional>

namespace oryn {

/// How a persisted value sits in the user defaults: as raw bytes (a JSON document)
/// or as text (what UserDefaults::setStringList writes, for lists that older
/// versions read as a string list).
enum class PersistedForm { data, text };

/// How a persisted list sits in its stored JSON: as an array of elements, or as
/// one object whose members are the elements (each element is then a one-member
/// object, `{"<name>": value}`, as PersistedMember writes it).
enum class PersistedShape { array, object };

/// One step of a key's upgrade chain: turns the stored JSON of one version into
/// the next. A step may fail by returning an error or by throwing; either way the
/// stored value is left as it is.
using PersistedUpgrade = std::function<JsonResult<Json>(const Json&)>;

/// A key of the user's persisted settings and lists, with the version this build
/// writes and how to bring older stored values up to it.
///
/// `upgrades[i]` turns version i + 1 into version i + 2, so a key at version N has
/// N - 1 steps. A value stored without a version is version 1, which is how every
/// value written before versions were recorded reads. The version is kept beside
/// the value under `<name>.version`, so the value's own bytes stay what older
/// builds wrote and read.
struct PersistedKey {
    QString name;
    int version = 1;
    QList<PersistedUpgrade> upgrades;
    PersistedForm form = PersistedForm::data;
    JsonStyle style = JsonStyle::compact();
    /// For log lines: "ORYN/<component>: Failed to decode <what> — …".
    QString component;
    QString what;
    /// For lists only.
    PersistedShape shape = PersistedShape::array;
    /// A stored value larger than this is not parsed but kept aside under
    /// `<name>.tooLarge`; 0: only the general cap applies.
    qsizetype maxStoredBytes = 0;

    QString versionName() const { return name + QStringLiteral(".version"); }
};

} // namespace oryn
