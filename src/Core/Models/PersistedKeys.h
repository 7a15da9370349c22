#pragma once

#include "Platform/Foundation/PersistedKey.h"

#include <QList>

namespace oryn {

/// Every key under which the editor keeps a user's settings or lists through
/// PersistedValue or PersistedList, with its version and upgrade chain, in one
/// place: a new key is added here, and a key whose stored form changes gets its
/// version raised and an upgrade step appended, never a new name.
///
/// The names keep what earlier builds stored under (some end in ".v1" from before
/// versions were recorded beside the value; that suffix is part of the name now,
/// not a version).
namespace PersistedKeys {

const PersistedKey& userExportPresets();
const PersistedKey& customRoles();
const PersistedKey& colorGradePresets();
const PersistedKey& learningReviewSessions();
const PersistedKey& brandVoiceDocuments();
const PersistedKey& brandVoiceChangeLog();
const PersistedKey& styleMatchHistory();
const PersistedKey& creatorStyleLibrary();
const PersistedKey& userStyleProfile();
const PersistedKey& mediaRelinkBookmarks();
const PersistedKey& learningThresholdOverride();

/// All of the above, for checks that every key is distinct and upgradable.
QList<const PersistedKey*> all();

// Settings kept as one plain value (a flag, a text) that UserDefaults reads and
// writes directly, as earlier builds did. Their names live here too, so that every
// stored name has one home and no two features share one by accident.
inline constexpr const char* kLearningThresholdOverrideLabel = "oryn.ai.learningThresholdOverrideLabel.v1";

/// The plain settings' names above, for the check that every stored name is distinct.
QList<const char*> plainSettingNames();

} // namespace PersistedKeys

} // namespace oryn
