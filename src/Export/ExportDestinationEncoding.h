#pragma once

#include "Export/AdvancedExportConfig.h"
#include "Platform/Media/MovieEncoder.h"

#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

namespace oryn {

struct ExportDestination;
struct TimelineExportRequest;

/// How a destination card is written: the card's codec, profile, frame size, bit
/// rates, sound and colour space as the settings of an advanced export, so a card
/// and Advanced Export go through one encoder path. Pure functions.
///
/// A programme whose shape is not the card's is fitted whole into the card's
/// frame, as the exporter fits every picture: kept in proportion, centred, with
/// black bars on the two free sides; never stretched.
namespace ExportDestinationEncoding {

/// True for a destination that writes sound only (no frame size).
bool isAudioOnly(const ExportDestination& destination);
/// The movie's frame: the card's size.
QSize frameSize(const ExportDestination& destination);
/// The card's encoder settings: container, codec and profile (HEVC Main, or
/// Main 10 for an HDR card; ProRes 4444 with alpha), one pass at the card's bit
/// rate, its sound codec and bit rate at 48 kHz stereo.
AdvancedExportConfig config(const ExportDestination& destination);
/// The colour space the card names.
MovieEncoderSettings::ColourSpace colourSpace(const ExportDestination& destination);
/// Why this computer cannot write the card ("This computer has no HEVC encoder:
/// “YouTube 4K” cannot be exported."); none when it can.
std::optional<QString> unavailability(const ExportDestination& destination);

/// The integrated loudness (LUFS) the card names and its sound is brought to;
/// none when it names none.
std::optional<double> loudnessTarget(const ExportDestination& destination);

/// Where a `programme`-sized picture lies in a `frame`-sized one: as large as
/// fits in proportion, centred, on even pixels.
QRect pictureRect(QSize programme, QSize frame);
/// What the card changes in the programme's shape ("The 1920×1080 timeline is
/// fitted into the 1080×1920 frame of Instagram Reels, with black bars above and
/// below."); empty when the shapes agree or the card has no picture.
QString shapeNotice(QSize programme, const ExportDestination& destination);

/// Sets `request` to write the card: its encoding (as an advanced export), its
/// frame with the programme fitted in, its colour space, its movie frame length
/// and its loudness.
void apply(TimelineExportRequest& request, const ExportDestination& destination, QSize programme,
           MediaTime frameDuration);

} // namespace ExportDestinationEncoding

} // namespace oryn
