/*
 * Plain value record of a localisation run's languages, counts, time estimate and warnings,
 * compared member by member.
 */
#pragma once

#include "AI/Director/LocalizationWarning.h"

#include <QList>

namespace oryn {

/// The summary of one localisation run.
struct LocalizationReport {
    TargetLanguage sourceLanguage;
    QList<TargetLanguage> targetLanguages;
    qint64 totalCaptions = 0;
    qint64 totalTextOverlays = 0;
    qint64 variantsGenerated = 0;
    qint64 timingAdjustments = 0;
    qint64 layoutChanges = 0;
    double estimatedProcessingMinutes = 0;
    // One list serves all target languages, as each warning names its own.
    QList<LocalizationWarning> warnings;
    bool operator==(const LocalizationReport&) const = default;
};

} // namespace oryn
