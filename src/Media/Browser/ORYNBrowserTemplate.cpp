/*
 * Builds browser templates from a kind and a name, and carries them through drags as text.
 * Encoding writes only those two; decoding splits the text, checks the prefix and the kind, then
 * goes through the same builder, so a decoded template equals the one dragged.
 */
#include "Media/Browser/ORYNBrowserTemplate.h"

#include <QHashFunctions>

namespace oryn {

QString ORYNBrowserTemplate::sfxDuration(const QString& name)
{
    // Matches anywhere in the name but with case: "Mouse Click" is short, "click" is not.
    for (const char* word : {"Click", "Whoosh", "Pop", "Ding", "Snap", "Tick", "Clap"})
        if (name.contains(QLatin1String(word), Qt::CaseSensitive))
            return QStringLiteral("0:01");
    return QStringLiteral("0:03");
}

ORYNBrowserTemplate ORYNBrowserTemplate::templateOf(ORYNBrowserTemplateKind kind, const QString& name)
{
    ORYNBrowserTemplate t;
    t.kind = kind;
    t.name = name;
    switch (kind) {
    case ORYNBrowserTemplateKind::title:
        t.duration = QStringLiteral("0:05");
        t.systemImage = QStringLiteral("textformat");
        break;
    case ORYNBrowserTemplateKind::generator:
        t.duration = QStringLiteral("0:10");
        t.systemImage = QStringLiteral("sparkles.rectangle.stack");
        break;
    case ORYNBrowserTemplateKind::soundEffect:
        t.duration = sfxDuration(name);
        t.systemImage = QStringLiteral("waveform.badge.plus");
        break;
    case ORYNBrowserTemplateKind::musicBed:
        t.duration = QStringLiteral("2:00");
        t.systemImage = QStringLiteral("music.note");
        break;
    }
    // A name such as "Lower Left" starts with the text "Lower Third"; other names are their own
    // starting text. This applies to each kind, not just titles.
    t.defaultText = name.contains(QLatin1String("Lower"), Qt::CaseSensitive) ? QStringLiteral("Lower Third") : name;
    return t;
}

QString ORYNBrowserTemplate::dragID() const
{
    return QStringLiteral("template:") + rawValue(kind) + u':' + name;
}

std::optional<ORYNBrowserTemplate> ORYNBrowserTemplate::decodeDragID(const QString& text)
{
    // Two splits at most, empty pieces skipped and not counted; the rest after the
    // second piece is the name, colons and all.
    QStringList pieces;
    // For "template:title:A:B" the loop takes "template" and "title" and leaves start at 15 of 18,
    // so the name becomes "A:B".
    qsizetype start = 0;
    const qsizetype n = text.size();
    while (pieces.size() < 2) {
        const qsizetype colon = text.indexOf(u':', start);
        if (colon < 0) {
            if (start < n)
                pieces.append(text.mid(start));
            start = n;
            break;
        }
        // Consecutive colons before the second piece is complete add no empty piece.
        if (colon > start)
            pieces.append(text.mid(start, colon - start));
        start = colon + 1;
    }
    if (pieces.size() == 2 && start < n)
        pieces.append(text.mid(start));
    // An empty name leaves two pieces and is rejected here.
    if (pieces.size() != 3 || pieces[0] != QLatin1String("template"))
        return std::nullopt;
    const std::optional<ORYNBrowserTemplateKind> kind = enumFromRaw<ORYNBrowserTemplateKind>(QStringView(pieces[1]));
    if (!kind)
        return std::nullopt;
    return templateOf(*kind, pieces[2]);
}

size_t qHash(const ORYNBrowserTemplate& t, size_t seed)
{
    // Hashes the same five fields that equality compares, so equal templates hash alike.
    return qHashMulti(seed, rawValue(t.kind), t.name, t.duration, t.systemImage, t.defaultText);
}

} // namespace oryn
