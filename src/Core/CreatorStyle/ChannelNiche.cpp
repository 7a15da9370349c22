/*
 * Turns a niche into the symbol name and the label shown for it. Both functions are stateless
 * lookups; displayName spells out three niches and builds the other labels from the raw values in
 * EnumTraits.
 */
#include "Core/CreatorStyle/ChannelNiche.h"

namespace oryn {

QString icon(ChannelNiche niche)
{
    // There is no default label, so a compiler that checks enum switches can report a niche added
    // without a symbol.
    switch (niche) {
    case ChannelNiche::vlog: return QStringLiteral("video.fill");
    case ChannelNiche::tech: return QStringLiteral("cpu");
    case ChannelNiche::documentary: return QStringLiteral("doc.text.fill");
    case ChannelNiche::education: return QStringLiteral("book.fill");
    case ChannelNiche::gaming: return QStringLiteral("gamecontroller.fill");
    case ChannelNiche::fitness: return QStringLiteral("figure.run");
    case ChannelNiche::comedy: return QStringLiteral("face.smiling.fill");
    case ChannelNiche::filmmaking: return QStringLiteral("film.fill");
    case ChannelNiche::music: return QStringLiteral("music.note");
    case ChannelNiche::travel: return QStringLiteral("airplane");
    case ChannelNiche::lifestyle: return QStringLiteral("sparkles");
    case ChannelNiche::tutorial: return QStringLiteral("list.clipboard.fill");
    case ChannelNiche::adventure: return QStringLiteral("mountain.2.fill");
    case ChannelNiche::science: return QStringLiteral("atom");
    case ChannelNiche::cooking: return QStringLiteral("fork.knife");
    case ChannelNiche::realEstate: return QStringLiteral("house.fill");
    case ChannelNiche::news: return QStringLiteral("newspaper.fill");
    case ChannelNiche::asmr: return QStringLiteral("ear.fill");
    case ChannelNiche::automotive: return QStringLiteral("car.fill");
    case ChannelNiche::fashion: return QStringLiteral("tshirt.fill");
    case ChannelNiche::podcast: return QStringLiteral("mic.fill");
    case ChannelNiche::animation: return QStringLiteral("paintbrush.fill");
    case ChannelNiche::photography: return QStringLiteral("camera.aperture");
    case ChannelNiche::diy: return QStringLiteral("wrench.and.screwdriver.fill");
    case ChannelNiche::finance: return QStringLiteral("chart.line.uptrend.xyaxis");
    case ChannelNiche::general: return QStringLiteral("play.rectangle.fill");
    }
    // Reached only by a value that matches no enumerator, such as one cast from an integer; it
    // gets the same symbol as general.
    return QStringLiteral("play.rectangle.fill");
}

QString displayName(ChannelNiche niche)
{
    // The general rule would turn these three into "Realestate", "Diy" and "Asmr". A new niche
    // whose raw value joins words or is an abbreviation needs its own case here.
    switch (niche) {
    case ChannelNiche::realEstate: return QStringLiteral("Real Estate");
    case ChannelNiche::diy: return QStringLiteral("DIY");
    case ChannelNiche::asmr: return QStringLiteral("ASMR");
    default: break;
    }
    // For "vlog" this joins "V" and "log". An empty raw value gives an empty label, since left()
    // and mid() accept short strings.
    const QString raw = rawValue(niche);
    return raw.left(1).toUpper() + raw.mid(1).toLower();
}

} // namespace oryn
