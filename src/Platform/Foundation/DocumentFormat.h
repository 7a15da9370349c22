#pragma once

#include "Platform/Foundation/DocumentFormatError.h"
#include "Platform/Foundation/Json.h"

#include <QList>
#include <QString>

#include <expected>
#include <functional>
#include <string>

namespace oryn {

/// One step of a document's upgrade chain: turns the tree of one format version
/// into the next. The chain sets the version member itself; a step only reshapes
/// the content. A step may fail by returning an error or by throwing.
using DocumentUpgrade = std::function<JsonResult<Json>(Json)>;

/// The format version of a file the editor writes, with the upgrade chain that
/// brings every older form to it, as a document format with registered upgrade
/// functions does: each version has a step from the one before, and reading runs
/// the steps from the file's version to the current one.
///
/// The version is a member of the document's top-level object (`versionKey`); a
/// document without it is version 0, the form every build wrote before versions
/// were recorded. `upgrades[i]` turns version i into i + 1, so a format at version
/// N has N steps.
struct DocumentFormat {
    /// For messages: "project document", "project metadata “notes.json”".
    QString what;
    std::string versionKey = "formatVersion";
    int version = 1;
    QList<DocumentUpgrade> upgrades;

    /// The version `tree` is in: 0 without the member (or for a tree that is not
    /// an object); an error when the member is not a whole number from 0 up.
    std::expected<int, DocumentFormatError> versionOf(const Json& tree) const;
    /// `tree` brought to this format's version, its version member set; the tree
    /// as it was when it is already there.
    std::expected<Json, DocumentFormatError> upgrade(Json tree) const;
    /// Sets the version member of `tree` (an object) to this format's version.
    void stamp(Json& tree) const;
    /// The error for a document in format `found` this build cannot read, when it is newer.
    DocumentFormatError newerError(int found) const;
};

/// A format whose one upgrade step, from the unversioned form, changes nothing:
/// the document as earlier builds wrote it is version 1 once it carries its version.
DocumentFormat firstVersionedFormat(QString what, std::string versionKey = "formatVersion");

} // namespace oryn
