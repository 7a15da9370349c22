#pragma once

#include "Core/Models/Media/MediaAsset.h"
#include "Media/MediaProbeResult.h"

#include <QString>

#include <optional>

namespace oryn {

/// How an imported file becomes a media asset: its kind from the extension, its
/// facts from the probe, and fallbacks when the probe could not read it. Pure.
namespace MediaImportRules {

/// `audio` for mp3, wav, aiff, aif, m4a, aac, flac, ogg, opus; `image` for jpg,
/// jpeg, png, tiff, tif, heic, heif, bmp, gif, webp; `video` for everything else
/// (case ignored). Every kind the import dialog offers is named here.
NLEMediaAssetType typeForExtension(const QString& extension);

/// The asset for the file at `path`, with a new id. A file the extension calls a
/// video whose probe found sound and no picture (an AC3 or an audio-only MP4) is
/// audio: as a video it would draw nothing. Without a probe result it
/// lasts 1800 frames at 30 fps, is 1920 × 1080 when a video and has 2 channels
/// when audio.
MediaAsset assetFor(const QString& path, const std::optional<MediaProbeResult>& probe);

} // namespace MediaImportRules

} // namespace oryn
