#pragma once

#include <QString>
#include <QStringList>

#include <expected>

namespace oryn {

/// The first failed check of the phase-2 suite: its message, or the error of the
/// operation it called, as that operation describes it.
struct LocalVisionPhase2CheckError {
    QString message;
    QString description() const { return message; }
};

/// The built-in checks of the local vision pipeline, run headless by
/// "--phase2-checks": determinism, signals, older documents, provenance, the policy
/// guard, the provider modes, the takeover gate, learning capture and the absence
/// of network clients in the pipeline's compiled sources.
///
/// The suite works in a scratch project: while it runs, a new package in the
/// temporary folder is the process's active project (the user's project, its
/// model, evidence and defaults are never touched); afterwards the previous
/// project is active again, every folder the suite made is removed and
/// ORYN_VISION_PROVIDER has its earlier value back, whatever the outcome.
namespace LocalVisionPhase2Checks {

/// The names of the twelve checks in run order, or the first failure.
std::expected<QStringList, LocalVisionPhase2CheckError> runAll();

} // namespace LocalVisionPhase2Checks

} // namespace oryn
