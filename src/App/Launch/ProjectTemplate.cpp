/*
 * Keeps the fixed table of quick-start cards, formats their chips and applies a chosen card.
 * Lookup and listing both read the one table, and `apply` looks its card up there before it writes
 * to the learning store and the user defaults. A new kind of template needs a row here as well as
 * its enum case.
 */
#include "App/Launch/ProjectTemplate.h"

#include "Core/Learning/LearningModuleStore.h"
#include "Core/Models/PersistedKeys.h"
#include "Platform/Foundation/UserDefaults.h"

#include <numeric>

using namespace Qt::Literals::StringLiterals;

namespace oryn {

namespace {

const QList<ProjectTemplateCard>& catalogue()
{
    using T = ProjectTemplate;
    // Built on the first call and kept until the program ends, which is what lets `card` return a
    // reference into it. The order of the rows is the order `all` returns.
    static const QList<ProjectTemplateCard> cards{
        {T::vlog, u"Vlog"_s, u"video.fill"_s, u"Bright, punchy, talking-head. 16:9, ~5 min."_s, 16, 9, 30, u"vlog"_s,
         u"editing"_s},
        {T::cinematic, u"Cinematic"_s, u"film.fill"_s, u"Film contrast, slow pacing. 2.35:1, ~12 min."_s, 235, 100, 24,
         u"cinematic"_s, u"coloring"_s},
        {T::documentary, u"Documentary"_s, u"doc.text.fill"_s, u"Neutral grade, dialog-first. 16:9, ~30 min."_s, 16, 9,
         30, u"documentary"_s, u"editing"_s},
        {T::musicVideo, u"Music Video"_s, u"music.note"_s, u"High contrast, beat-synced. 16:9, ~3 min."_s, 16, 9, 24,
         u"music_video"_s, u"editing"_s},
        {T::reel, u"Reel / Short"_s, u"iphone"_s, u"Vertical, snappy. 9:16, ~30 sec."_s, 9, 16, 30, u"vlog"_s,
         u"editing"_s},
        {T::podcast, u"Podcast"_s, u"mic.fill"_s, u"Multicam talk. 16:9, ~45 min."_s, 16, 9, 30, u"corporate"_s,
         u"audio"_s},
    };
    return cards;
}

} // namespace

QString ProjectTemplateCard::aspectChip() const
{
    // Small whole sides read as they are (16:9); any other shape as its ratio to 1,
    // as widescreen is named (235 by 100 is 2.35:1, not 47:20).
    const qint64 common = std::gcd(qint64(aspectWidth), qint64(aspectHeight));
    // The divisor is 0 only when both sides are 0; leaving here avoids dividing by it.
    if (common <= 0)
        return {};
    const qint64 w = aspectWidth / common, h = aspectHeight / common;
    // 16 by 9 has divisor 1 and reads "16:9". 235 by 100 has divisor 5 and reduces to 47 by 20; 47
    // is above 32, so it goes on to "2.35:1".
    if (w <= 32 && h <= 16)
        return u"%1:%2"_s.arg(w).arg(h);
    return QString::number(double(aspectWidth) / double(aspectHeight), 'f', 2) + u":1"_s;
}

QString ProjectTemplateCard::frameRateChip() const
{
    return u"%1fps"_s.arg(frameRate);
}

const ProjectTemplateCard& ProjectTemplates::card(ProjectTemplate kind)
{
    const QList<ProjectTemplateCard>& cards = catalogue();
    for (const ProjectTemplateCard& c : cards)
        if (c.kind == kind)
            return c;
    // A kind without a row gets the first card, so the table must never be empty.
    return cards.front();
}

QList<ProjectTemplateCard> ProjectTemplates::all()
{
    return catalogue();
}

void ProjectTemplates::apply(ProjectTemplate kind, LearningModuleStore& learning, UserDefaults& defaults)
{
    // The reference points into the static table, so it stays good through both writes.
    const ProjectTemplateCard& c = card(kind);
    learning.setActive(c.moduleKey);
    defaults.setString(QString::fromLatin1(PersistedKeys::kWorkspacePreset), c.workspacePreset);
}

} // namespace oryn
