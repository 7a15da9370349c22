#pragma once

#include "Core/Models/Captions/CaptionLane.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace oryn {

struct Clip;

/// Captions in the interchange format: a `caption` element anchored to the clip
/// it plays over, whose role names its caption format and language
/// ("SRT?captionFormat=SRT.en", "iTT?captionFormat=ITT.fr", "CEA-608?captionFormat=
/// CEA608.en"). A receiving application shows such an element as a closed
/// caption of that language, never as a title burnt into the picture.
///
/// On the timeline a caption is a connected title clip whose role is "caption";
/// the role the file gave it is kept as its subrole, so it goes out as it came in.
namespace FcpxmlCaptionRole {

/// A connected title clip whose role is "caption".
bool isCaption(const Clip& clip);

/// The role a caption goes out with: the one it came in with (its subrole, when
/// that is a caption role), else the one its caption lane's format and language
/// give (a language that is no language tag, or no lane, gives English; a
/// format the interchange format has no caption kind for, SRT's).
QString roleOf(const Clip& clip, const std::optional<QList<CaptionLane>>& lanes);

/// Whether `role` is a caption role: "<name>?captionFormat=<format>.<language>".
bool isCaptionRole(const QString& role);

/// The language of a caption role ("en" of "iTT?captionFormat=ITT.en"); empty
/// when `role` is no caption role.
QString languageOf(const QString& role);

/// The caption lane of the element (1 and up) for a caption on timeline layer
/// `layerIndex` (CaptionClipLayout::kCaptionLane and up), as the reader maps it back.
qint64 laneOf(qint64 layerIndex);

} // namespace FcpxmlCaptionRole

} // namespace oryn
