#pragma once

#include <QStringView>
#include <QXmlStreamAttributes>

#include <optional>

namespace oryn::CaptionFileParser {

/// The timing parameters of a TTML document.
struct TtmlClock {
    double frameRate = 30; ///< frames a second: the nominal rate times its multiplier
    double nominalFrameRate = 30; ///< what SMPTE time codes count frames at
    double subFrameRate = 1;
    double tickRate = 1;
    /// SMPTE time codes (`ttp:timeBase="smpte"`) name frames; drop-frame ones skip
    /// labels each minute (`ttp:dropMode`): NTSC the first two of every minute but
    /// the tenths, PAL the first four of every even minute but the twentieths.
    bool smpte = false;
    enum class Drop { none, ntsc, pal } drop = Drop::none;
};

/// The document's clock, from the attributes of its <tt> element.
TtmlClock ttmlClockOf(const QXmlStreamAttributes& attributes);

/// A TTML time expression: clock time (hh:mm:ss, hh:mm:ss.fraction, hh:mm:ss:frames
/// with optional .subframes) or offset time (a number with h, m, s, ms, f or t).
std::optional<double> ttmlTime(QStringView text, const TtmlClock& clock);

/// A positive finite number attribute, or `fallback`.
double positiveAttribute(const QXmlStreamAttributes& attributes, QStringView name, double fallback);
std::optional<QStringView> attribute(const QXmlStreamAttributes& attributes, QStringView name);

/// When the programme a TTML document captions starts on its clock: the start an
/// EBU-TT document gives (ebuttm:documentStartOfProgramme), or, in a document timed
/// in SMPTE time code, the hour (1 to 23) its first time counts from; none otherwise.
std::optional<double> ttmlProgrammeStart(QStringView text);

} // namespace oryn::CaptionFileParser
