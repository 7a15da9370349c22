#pragma once

#include "Creator/StyleMeterReading.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace oryn {

struct ChannelStyleProfile;

/// One metric chip of a collapsed style card: symbol, text and tooltip.
struct StyleMetricChip {
    QString icon;
    QString value;
    QString tooltip;
    bool operator==(const StyleMetricChip&) const = default;
};

/// The texts and fills a channel style card shows for a profile. Pure.
struct ChannelStyleCardRules {
    /// "ANALYZED" for the user's own profiles, "CURATED" for the catalogue's.
    static QString sourceTag(const ChannelStyleProfile& profile);
    /// Pacing, cut length and warmth.
    static QList<StyleMetricChip> chips(const ChannelStyleProfile& profile);
    /// The eight meters of the expanded card, in grid order.
    static QList<StyleMeterReading> meters(const ChannelStyleProfile& profile);
    /// "42%" for 0.426; "–" for a value that is not a number.
    static QString progressText(double progress);
    /// "12 clips analyzed"; empty below one clip.
    static QString clipsText(qint64 clipCount);
    /// "Analyzed 3 days ago" for a user profile analysed after the distant past, else empty.
    static QString analyzedText(const ChannelStyleProfile& profile, const QDateTime& now);
    /// The whole-dB part of a loudness and " dB" ("-14 dB" for −14.7); a dash for
    /// a value that is not finite.
    static QString loudnessText(double loudnessDB);
    /// (dB + 23) ÷ 13 within 0…1; 0 for a value that is not finite.
    static double loudnessFill(double loudnessDB);
};

} // namespace oryn
