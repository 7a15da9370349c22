#include "Core/Engine/Timeline/AssignmentRoles.h"

#include "Core/Models/Timeline/Clip.h"
#include "Core/Models/Timeline/ClipKind.h"

#include <array>
#include <utility>

namespace oryn::AssignmentRoles {

AssignmentAudioRole roleOf(const Clip& clip)
{
    const auto& subrole = clip.details().subrole;
    if (!subrole)
        return AssignmentAudioRole::mixed;
    return enumFromRaw<AssignmentAudioRole>(QStringView(*subrole)).value_or(AssignmentAudioRole::mixed);
}

bool isSorted(const Clip& clip)
{
    return ClipKind::isAudio(clip.type);
}

AssignmentAudioRole roleForName(const QString& name)
{
    static constexpr std::array<std::pair<const char16_t*, AssignmentAudioRole>, 11> kKeywords{{
        {u"music", AssignmentAudioRole::music},
        {u"bg", AssignmentAudioRole::music},
        {u"ost", AssignmentAudioRole::music},
        {u"sfx", AssignmentAudioRole::effects},
        {u"fx", AssignmentAudioRole::effects},
        {u"sound", AssignmentAudioRole::effects},
        {u"vo", AssignmentAudioRole::narration},
        {u"narr", AssignmentAudioRole::narration},
        {u"amb", AssignmentAudioRole::ambience},
        {u"room", AssignmentAudioRole::ambience},
        {u"atmos", AssignmentAudioRole::ambience},
    }};
    const QString lower = name.toLower();
    // The start of every word: a letter or digit after anything that is not one.
    QList<qsizetype> starts;
    for (qsizetype i = 0; i < lower.size(); ++i) {
        if (lower[i].isLetterOrNumber() && (i == 0 || !lower[i - 1].isLetterOrNumber()))
            starts.append(i);
    }
    for (const auto& [keyword, role] : kKeywords) {
        const QStringView word(keyword);
        for (const qsizetype start : starts) {
            if (QStringView(lower).mid(start).startsWith(word))
                return role;
        }
    }
    return AssignmentAudioRole::dialogue;
}

} // namespace oryn::AssignmentRoles
