#pragma once

#include <QString>

#include <expected>

namespace oryn {

struct Project;
struct Timeline;

/// "Fork into New Project": a new package, made and listed through the project
/// catalog in the folder for new projects, holding `source` with `timeline` in
/// place of the timeline of the same id (or as its only timeline when it has
/// none of that id), under a new id and the name "<project> – <checkpoint>".
/// Media stay where they are: the fork refers to the same files. Main thread
/// (the catalog is). Returns the new project's name; on a failure nothing is
/// left in the catalog.
namespace CheckpointFork {
std::expected<QString, QString> fork(const Project& source, const Timeline& timeline, const QString& checkpointName);
} // namespace CheckpointFork

} // namespace oryn
