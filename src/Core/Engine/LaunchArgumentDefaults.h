#pragma once

#include <QStringList>

namespace oryn {

class UserDefaults;

/// Puts defaults given on the command line into the overlay of `defaults`, so
/// `oryn -oryn.activeProjectID 6F9619FF-8B86-D011-B42D-00C04FC964FF` starts with
/// that project active without writing anything to the settings file.
///
/// A pair is one argument of the form "-oryn.<key>" followed by its value; only
/// keys in the application's own "oryn." namespace are taken, so toolkit options
/// such as "-platform offscreen" are left alone. Returns the keys applied.
QStringList applyLaunchArgumentDefaults(UserDefaults& defaults, const QStringList& arguments);

} // namespace oryn
