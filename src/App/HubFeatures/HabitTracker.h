#pragma once

#include "App/HubFeatures/HabitAction.h"
#include "Core/Activity/ActivityEntry.h"

#include <QList>

namespace oryn {

/// The actions the user runs most, counted from the activity log: every AI-action
/// and edit entry falls into one bucket by its title; the buckets are ranked by
/// count. Holds nothing: each call recounts the entries it is given.
namespace HabitTracker {

/// The command the editor runs as its export-project command.
inline constexpr const char* kExportCommand = "__export__";

/// At most `limit` buckets of `entries`, the most used first; equal counts keep
/// the order of the bucket table, so the menu does not reshuffle between calls.
QList<HabitAction> topActions(const QList<ActivityEntry>& entries, qsizetype limit);
/// As above, over the shared activity log.
QList<HabitAction> topActions(qsizetype limit);

/// The quick-action menu's rows: topActions(entries, limit), or, when nothing is
/// counted yet, the six starter actions (AI Check, Fix audio, Apply style,
/// Variants, Re-layer, Export) with a use count of 0.
QList<HabitAction> menuActions(const QList<ActivityEntry>& entries, qsizetype limit);

/// The bucket key of an entry title (lower-cased substring tests, first row wins).
QString bucket(const QString& title);
QString label(const QString& key);
QString command(const QString& key);
QString icon(const QString& key);

} // namespace HabitTracker

} // namespace oryn
