/*
 * Builds the trademark notice from a list of marks, grouping them by owner into sentences. The
 * form without arguments passes the built-in list to the one that does the work.
 */
#include "Core/Models/Workspace/TrademarkAttribution.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace oryn {

QList<TrademarkAttribution::Mark> TrademarkAttribution::marks()
{
    // Each owner here has one mark, so this list yields seven singular sentences.
    return {
        {u"YouTube"_s, u"Google LLC"_s},
        {u"TikTok"_s, u"ByteDance Ltd."_s},
        {u"Instagram"_s, u"Instagram, LLC"_s},
        {u"LinkedIn"_s, u"LinkedIn Corporation"_s},
        {u"ProRes"_s, u"Apple Inc."_s},
        {u"S-Log"_s, u"Sony Group Corporation"_s},
        {u"V-Log"_s, u"Panasonic Holdings Corporation"_s},
    };
}

QString TrademarkAttribution::notice()
{
    return notice(marks());
}

QString TrademarkAttribution::notice(const QList<Mark>& marks)
{
    // Collects each owner once, keeping first-appearance order, which a set would lose.
    QStringList owners;
    for (const Mark& m : marks)
        if (!owners.contains(m.owner))
            owners.append(m.owner);
    QStringList sentences;
    for (const QString& owner : owners) {
        QStringList names;
        for (const Mark& m : marks)
            if (m.owner == owner)
                names.append(m.name);
        // Every owner came from the marks, so names has at least one entry. Three names join as
        // "A, B and C": the first two by comma, the last by "and".
        QString list = names.constFirst();
        if (names.size() > 1)
            list = names.mid(0, names.size() - 1).join(u", "_s) + u" and "_s + names.constLast();
        // An owner such as "Apple Inc." already ends in a full stop and gets no second one.
        sentences.append(list + (names.size() == 1 ? u" is a trademark of "_s : u" are trademarks of "_s) + owner
                         + (owner.endsWith(u'.') ? u""_s : u"."_s));
    }
    // Added outside the loop, so an empty list still gives this sentence.
    sentences.append(u"All other trademarks are the property of their respective owners."_s);
    return sentences.join(u' ');
}

} // namespace oryn
