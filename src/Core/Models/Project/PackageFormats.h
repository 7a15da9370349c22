#pragma once

#include "Platform/Foundation/DocumentFormat.h"

#include <QList>
#include <QString>

namespace oryn {

/// The format version and upgrade chain of every document a project package
/// holds, in one place: a document whose stored form changes gets its version
/// raised and a step appended here, and its reader runs the chain, so a package
/// saved by any earlier build still opens and one saved by a later build is
/// refused rather than read in part and saved back without what it could not read.
///
///     nle_project.json           document()        "formatVersion" in the project's object
///     project.json               sessionRecord()   "formatVersion" in the record's object
///     audio_mix.json             audioMix()        its own "version" member (1 from the start)
///     metadata/<name>.json       metadata(name)    the file is {"formatVersion": N, "document": …}
///     metadata/history/*.gz      historyTimeline() "formatVersion" in the timeline's object
///
/// The local vision pipeline keeps its files beside the project file, each with
/// "formatVersion" in its object (LocalVisionRecordCodec reads and writes them):
///
///     analysis.json                  analysis()
///     ai_draft.json                  aiDraft()
///     vision_model.json              visionModel()
///     vision_runtime.json            visionRuntime()
///     vision_benchmark_log.json      visionBenchmarkLog()
///     vision_learning_dataset.json   visionLearningDataset()
///
/// Their own "schemaVersion" texts name the content's generation (older key
/// spellings are read as they stand); the number here is what decides whether
/// this build may read the file at all.
///
/// Version 0 is each document as builds wrote it before versions were recorded.
/// The web hand-off copy (web_handoff.json) is the front-end's file, kept byte for
/// byte; its own "schemaVersion" decides whether it is read (WebHandoffBundle).
namespace PackageFormats {

const DocumentFormat& document();
const DocumentFormat& sessionRecord();
const DocumentFormat& audioMix();
const DocumentFormat& historyTimeline();
const DocumentFormat& analysis();
const DocumentFormat& aiDraft();
const DocumentFormat& visionModel();
const DocumentFormat& visionRuntime();
const DocumentFormat& visionBenchmarkLog();
const DocumentFormat& visionLearningDataset();
/// The format of the metadata document `name` ("project-notes.json"); every one
/// shares the envelope, each its own chain.
DocumentFormat metadata(const QString& name);

/// Every format above but the per-name metadata ones, for checks over all of them.
QList<const DocumentFormat*> all();

} // namespace PackageFormats

} // namespace oryn
