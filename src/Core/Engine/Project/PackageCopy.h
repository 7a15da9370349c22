#pragma once

#include "Core/Engine/Project/PackageCopyReport.h"

#include "Platform/Foundation/FileError.h"

#include <QString>

#include <atomic>
#include <expected>

namespace oryn {

/// Copying a project package folder that may come from anywhere (an import, a
/// duplicate of a package someone else made).
///
/// Only regular files and folders are copied, each file through the regular-file
/// checks (a non-blocking open, then fstat), so a pipe in the package can never
/// block the copy; pipes, devices and sockets are skipped and listed in the report.
/// A link is kept as a link only when it leads to something inside the package
/// (written relative, so the copy points into the copy); a link that leads out of the
/// package, or nowhere, refuses the whole copy: it could make the new project read
/// or overwrite files the user never meant to bring in.
///
/// `to` must not exist. Runs as long as the data takes: call it from a job, which
/// can cancel it between two entries or two pieces of a file. On failure or cancel
/// the half copy is removed (only what this call made).
namespace PackageCopy {

std::expected<PackageCopyReport, FileError> copyFolder(const QString& from, const QString& to,
                                                       const std::atomic<bool>* cancel = nullptr);

} // namespace PackageCopy

} // namespace oryn
