#pragma once

#include "Platform/Media/AudioFileWriter.h"

#include <QList>
#include <QString>

#include <expected>

namespace oryn {

struct AmbientLayer;

/// The ambience stack of the ambient sound panel made into one sound: each
/// enabled layer's bed comes from the built-in generator as a seamless loop, is
/// filtered (high-pass, low-pass), levelled and panned, the layers are summed,
/// scaled by the master level, kept at −1 dBFS or below and repeated to the
/// asked length. The same stack and length give the same samples, and the same
/// file bytes, every time. 48 kHz stereo.
namespace AmbientMixRenderer {

/// The length of one loop of the stack, in seconds (shorter sounds are one pass).
constexpr double kLoopSeconds = 20.0;
/// The loudest sample, in dBFS.
constexpr double kPeakDBFS = -1.2;

/// The stack as sound, `seconds` long (held to 0.01 … the generator's longest).
InterleavedAudio render(const QList<AmbientLayer>& layers, double masterVolume, double seconds);

/// The rendered stack as a 16-bit WAV in `folder`, named after its recipe, made
/// once (atomically) and reused; why it could not be made otherwise.
std::expected<QString, QString> fileFor(const QList<AmbientLayer>& layers, double masterVolume, double seconds,
                                        const QString& folder);

/// The stack as the text an inserted clip keeps: each enabled layer's preset,
/// level, pan and filters, and the master level, as compact JSON.
QString recipeText(const QList<AmbientLayer>& layers, double masterVolume);

} // namespace AmbientMixRenderer

} // namespace oryn
