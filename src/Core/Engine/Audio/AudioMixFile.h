#pragma once

#include "Core/Models/Audio/AudioPostModel.h"
#include "Platform/Foundation/FileError.h"

#include <QHash>
#include <QString>

#include <expected>
#include <optional>

namespace oryn {

/// The mixers of a project's timelines, kept in the package beside the project
/// document as "audio_mix.json": {"version": 1, "timelines": {"<timeline id>":
/// mixer}}. The file is additive: a package without it (or a timeline without an
/// entry) has the default mixer, and older builds ignore it.
///
/// The version follows PackageFormats::audioMix(): a file a newer build saved is
/// read as no entries (logged) and never replaced, the write saying why.
///
/// Reading never fails the project: a missing file gives no entries; a file that
/// cannot be read or decoded gives no entries and a log line; one timeline's entry
/// that does not decode gives that timeline the defaults (logged) and keeps the rest.
namespace AudioMixFile {

inline constexpr const char* kFileName = "audio_mix.json";

QHash<QString, AudioPostModel> read(const QString& packagePath);
/// The file in `folder` only when it exists and every entry of it reads; none
/// otherwise (what crash recovery offers: a damaged copy is never put back).
std::optional<QHash<QString, AudioPostModel>> readWhole(const QString& folder);
/// Replaces the file atomically (pretty, sorted keys, as the project document).
std::expected<void, FileError> write(const QString& packagePath, const QHash<QString, AudioPostModel>& mixers);
/// The mixer of one timeline: its entry, else the defaults.
AudioPostModel mixerFor(const QHash<QString, AudioPostModel>& mixers, const QString& timelineId);

} // namespace AudioMixFile

} // namespace oryn
