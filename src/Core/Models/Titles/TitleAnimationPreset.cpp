/*
 * Builds the built-in title animations from a constant table and looks them up by id. catalogue()
 * turns each row into a preset whose id is computed from the fixed namespace and the row's name,
 * and withID() searches a list that it builds on its first call and then keeps.
 */
#include "Core/Models/Titles/TitleAnimationPreset.h"

#include <QUuid>

namespace oryn {

namespace {

using C = TitleAnimationPreset::AnimCategory;
using T = AnimPresetTrigger;

// Holds only literals and enum values so that the table can be constexpr. Rows fill the members by
// position, so the order here must match theirs.
struct Row {
    const char* name;
    C category;
    T trigger;
    double duration;
    const char* easing;
    double stagger;
    const char* direction;
};

// Renaming a row changes its id, and ids stored earlier then find nothing; reordering rows or
// retuning their timing leaves ids alone. Names must stay unique, since equal names would give
// equal ids and withID() would return only the first.
constexpr Row kRows[] = {
    {"Fade In", C::fade, T::entry, 0.5, "ease", 0, "none"},
    {"Fade Out", C::fade, T::exit, 0.5, "ease", 0, "none"},
    {"Slide Up In", C::slide, T::entry, 0.4, "ease", 0, "up"},
    {"Slide Down Out", C::slide, T::exit, 0.4, "ease", 0, "down"},
    {"Slide Left", C::slide, T::entry, 0.35, "ease", 0, "left"},
    {"Slide Right", C::slide, T::entry, 0.35, "ease", 0, "right"},
    {"Pop Scale", C::scale, T::entry, 0.3, "spring", 0, "in"},
    {"Shrink Out", C::scale, T::exit, 0.25, "ease", 0, "out"},
    {"Rotate In", C::rotate, T::entry, 0.5, "ease", 0, "right"},
    {"Spin Loop", C::rotate, T::loop, 2.0, "linear", 0, "right"},
    {"Typewriter", C::typewriter, T::entry, 1.5, "linear", 0.05, "right"},
    {"Word by Word", C::typewriter, T::entry, 1.0, "ease", 0.08, "up"},
    {"Letter Stagger", C::typewriter, T::entry, 1.2, "bounce", 0.04, "up"},
    {"Glitch In", C::glitch, T::entry, 0.6, "linear", 0.01, "none"},
    {"Digital Glitch", C::glitch, T::both, 0.8, "linear", 0.02, "none"},
    {"Blur Focus In", C::blur, T::entry, 0.6, "ease", 0, "in"},
    {"Blur Out", C::blur, T::exit, 0.4, "ease", 0, "out"},
    {"Bounce In", C::bounce, T::entry, 0.7, "spring", 0, "up"},
    {"Elastic Exit", C::bounce, T::exit, 0.5, "spring", 0, "down"},
    {"Word Bounce", C::bounce, T::entry, 0.9, "bounce", 0.06, "up"},
};

// Ids name the preset, the same in every session, so a stored animation keeps its motion.
const QUuid kNamespace(QStringLiteral("{6b3d1c52-4f0e-4f7e-9c1a-2b8d5e7a9f10}"));

} // namespace

QList<TitleAnimationPreset> TitleAnimationPreset::catalogue()
{
    QList<TitleAnimationPreset> out;
    for (const Row& r : kRows) {
        TitleAnimationPreset p;
        p.name = QString::fromLatin1(r.name);
        // A version 5 UUID is a hash of namespace and name, so the same pair gives the same id on
        // every run.
        p.id = QUuid::createUuidV5(kNamespace, p.name).toString(QUuid::WithoutBraces).toUpper();
        p.category = r.category;
        p.trigger = r.trigger;
        p.duration = r.duration;
        p.easing = QString::fromLatin1(r.easing);
        p.stagger = r.stagger;
        p.direction = QString::fromLatin1(r.direction);
        out.append(p);
    }
    return out;
}

std::optional<TitleAnimationPreset> TitleAnimationPreset::withID(const QString& id)
{
    static const QList<TitleAnimationPreset> presets = catalogue();
    // Letter case is ignored, but an id in braces does not match.
    for (const TitleAnimationPreset& p : presets)
        if (p.id.compare(id, Qt::CaseInsensitive) == 0)
            return p;
    return std::nullopt;
}

} // namespace oryn
