#pragma once

#include <QString>
#include <QStringList>

namespace oryn {

class UserDefaults;

/// Whether the release notes of a version are still to be shown, and their text.
/// The last version the user acknowledged with Continue is kept under
/// "oryn.whatsNew.lastSeenVersion.v1"; only Continue writes it.
namespace WhatsNewState {

/// True when nothing is stored or the stored text differs from `version` (plain
/// equality: an older and a newer stored version both show the notes).
bool shouldShow(const UserDefaults& defaults, const QString& version);
/// Records `version` as seen (Continue).
void acknowledge(UserDefaults& defaults, const QString& version);

/// The version whose notes this build carries: the product's own.
QString currentVersion();
QString summary();
/// The eight highlights, in order.
QStringList bullets();

} // namespace WhatsNewState

} // namespace oryn
