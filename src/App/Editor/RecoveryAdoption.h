#pragma once

#include <QString>

namespace oryn {

/// Recovery data the writing session of a package finds in the form the builds
/// before kept it (the folder and the journal named by the project's id alone)
/// and takes over under its own key (RecoveryKey), so that no work is lost to an
/// upgrade; unless its owner record names another package of the project that
/// is still there (that package takes it when it opens). A record naming anything
/// else hides nothing.
///
/// Data kept under another key is never taken: it is another folder's, even one
/// put at this package's place (a copy moved over it, the original moved aside).
///
/// Taking over moves the files (a rename, keeping their times), so the data has
/// one owner from then on and a copy opened later does not find it again.
/// Off the main thread; runs before the session looks for an offer.
namespace RecoveryAdoption {

void adoptEarlierData(const QString& projectID, const QString& key, const QString& packagePath);

} // namespace RecoveryAdoption

} // namespace oryn
