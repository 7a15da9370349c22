/*
 * Holds the subtitle style being edited and offers built-in and saved presets to copy it from or
 * to. The built-in presets are made in the constructor and live in memory, while saved ones go
 * through m_saved, which is bound to the key from userPresetsKey(). Presets are found by id and
 * not by name, so both kinds get one from newID(). changed() comes either from setCurrentStyle()
 * or, for the saved list, by forwarding that list's own signal.
 */
#include "Core/Store/Captions/SubtitleStyleStore.h"

#include "Platform/Foundation/JsonCodec.h"

#include <QLoggingCategory>
#include <QUuid>

namespace oryn {

namespace {

Q_LOGGING_CATEGORY(lcSubtitleStyles, "oryn.subtitleStyles")

QString newID()
{
    // Upper-case UUID text without braces. choosePreset() compares ids as exact strings, so case
    // matters.
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

// The arguments are positional, with several doubles in a row: size, stroke width, opacity, corner
// radius, position, duration. In the "Broadcast" row, 0.9, 0 and 0.85 are the opacity, radius and
// position; swapping two would still compile.
SubtitlePreset builtIn(const char* name, const char* family, double size, const char* weight, const char* color,
                       const char* stroke, double strokeWidth, const char* background, double opacity, double radius,
                       double position, SubtitleStyle::SubtitleAnimation animation, double duration)
{
    SubtitleStyle s;
    s.fontFamily = QString::fromLatin1(family);
    s.fontSize = size;
    s.fontWeight = QString::fromLatin1(weight);
    s.fontColor = QString::fromLatin1(color);
    s.strokeColor = QString::fromLatin1(stroke);
    s.strokeWidth = strokeWidth;
    s.backgroundColor = QString::fromLatin1(background);
    s.backgroundOpacity = opacity;
    s.backgroundCornerRadius = radius;
    s.verticalPosition = position;
    s.animation = animation;
    s.animationDuration = duration;
    return SubtitlePreset{newID(), QString::fromLatin1(name), s};
}

} // namespace

const PersistedKey& SubtitleStyleStore::userPresetsKey()
{
    // A function-local static is built on first use, so the key is ready whenever a store is
    // constructed, whatever the order of static initialisation.
    static const PersistedKey key{QStringLiteral("oryn.subtitleStyles.userPresets.v1"),
                                  1,
                                  {},
                                  PersistedForm::data,
                                  JsonStyle::compact(),
                                  QStringLiteral("SubtitleStyleStore"),
                                  QStringLiteral("saved presets")};
    return key;
}

SubtitleStyleStore::SubtitleStyleStore(UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , m_saved(defaults, userPresetsKey(), lcSubtitleStyles())
{
    using A = SubtitleStyle::SubtitleAnimation;
    // The number of rows must stay equal to kBuiltInCount in the header. As the ids are new for
    // every store, a built-in preset's id is no use beyond the life of this one.
    m_builtIn = {
        builtIn("YouTube Standard", "Avenir Next", 28, "Bold", "#FFFFFF", "#000000", 2, "#000000", 0.7, 6, 0.85,
                A::fade, 0.15),
        builtIn("Minimal White", "Avenir Next", 24, "Regular", "#FFFFFF", "#000000", 3, "#000000", 0, 6, 0.85, A::fade,
                0.15),
        builtIn("TikTok Bold", "Impact", 38, "Black", "#FFFFFF", "#FF0000", 4, "#000000", 0, 6, 0.85, A::pop, 0.15),
        builtIn("Broadcast", "Avenir Next", 26, "Regular", "#FFFF00", "#000000", 2, "#003399", 0.9, 0, 0.85, A::none,
                0.15),
        builtIn("Cinematic", "Georgia", 24, "Regular", "#FFFFFF", "#000000", 2, "#000000", 0, 6, 0.88, A::fade, 0.3),
    };
    // saveAsPreset() emits nothing itself; this connection is how a change to the saved list
    // reaches listeners of this store.
    connect(&m_saved, &PersistedStore::changed, this, &SubtitleStyleStore::changed);
}

SubtitleStyleStore::~SubtitleStyleStore() = default;

void SubtitleStyleStore::setCurrentStyle(const SubtitleStyle& style)
{
    if (style == m_current)
        return;
    m_current = style;
    Q_EMIT changed();
}

QList<SubtitlePreset> SubtitleStyleStore::presets() const
{
    return m_builtIn + m_saved.items();
}

void SubtitleStyleStore::saveAsPreset(const QString& name)
{
    // The new id keeps presets with the same name apart.
    m_saved.append(SubtitlePreset{newID(), name, m_current});
}

bool SubtitleStyleStore::choosePreset(const QString& id)
{
    for (const SubtitlePreset& p : presets()) {
        if (p.id == id) {
            // Goes through the setter, so choosing a preset equal to the current style emits
            // nothing, yet the result is still true because the id was found.
            setCurrentStyle(p.style);
            return true;
        }
    }
    return false;
}

} // namespace oryn
