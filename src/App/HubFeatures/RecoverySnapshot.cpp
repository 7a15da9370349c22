#include "App/HubFeatures/RecoverySnapshot.h"

#include "Platform/Foundation/CountText.h"

namespace oryn {

QString RecoverySnapshot::describe() const
{
    // Every lane: a title or a cutaway above the storyline is a clip Restore brings back too.
    const qsizetype clips = clipCount();
    if (damagedNewer > 0)
        // Said plainly, so nobody takes an older copy for the last one.
        return QStringLiteral("Last session ended unexpectedly. The newest recovery copy was damaged; this older "
                              "one holds %1.")
            .arg(CountText::of(clips, u"clip"));
    return QStringLiteral("Last session ended unexpectedly. %1 in the recovered timeline.")
        .arg(CountText::of(clips, u"clip"));
}

} // namespace oryn
