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
/// Data kept under another key of the project (an earlier identity of the package
/// folder on disk) is taken over when the folder it was kept for is gone: the
/// package was moved to another file system, restored from an archive, replaced
/// by its own copy, or its disk mounted under another device number. Data whose
/// folder is still there (the original beside its copy, or moved aside beside it)
/// stays that folder's.
///
/// Taking over moves the files (a rename, keeping their times), so the data has
/// one owner from then on and a copy opened later does not find it again.
/// Off the main thread; runs before the session looks for an offer.
namespace RecoveryAdoption {

void adoptEarlierData(const QString& projectID, const QString& key, const QString& packagePath);

} // namespace RecoveryAdoption

} // namespace oryn
