#pragma once

#include "Creator/ShotBreakdownItem.h"

#include <QList>
#include <QString>
#include <QStringView>

namespace oryn {

/// The fixed keyword rules that turn script lines into shots. Keywords match as
/// plain substrings of the lower-cased line, and the first matching row decides.
namespace ScriptBreakdownRules {

/// At most this many shots come from one script.
inline constexpr qsizetype kMaxShots = 20;
/// The script line a shot keeps, in user-perceived characters.
inline constexpr qsizetype kMaxLineGraphemes = 80;

ShotBreakdownItem::ShotType inferShotType(QStringView lowered);
QString inferMovement(QStringView lowered, ShotBreakdownItem::ShotType type);
QString inferBRoll(QStringView lowered, ShotBreakdownItem::ShotType type);
QString inferAudioNote(QStringView lowered);
/// Screen time in seconds from the words of the line as written (130 words a minute).
double estimateDuration(QStringView line, ShotBreakdownItem::ShotType type);

/// The first kMaxShots non-blank lines of `script`, as written (a trailing carriage
/// return dropped). Reads no further than it needs.
QList<QStringView> scriptLines(QStringView script);
/// One shot per line of scriptLines(), numbered from 1, all accepted.
QList<ShotBreakdownItem> breakDown(QStringView script);

} // namespace ScriptBreakdownRules

} // namespace oryn
