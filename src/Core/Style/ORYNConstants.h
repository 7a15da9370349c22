/*
 * Declares the editor's shared constants: chrome variants, product texts, panel sizes, colours,
 * durations and stacking order. Plain numbers and texts are defined in the header, while colours
 * are reached through functions that return references to statics. The EnumTraits specialisations
 * pair enumerators with their string names.
 */
#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <QColor>
#include <QList>
#include <QString>

#include <array>

namespace oryn {

/// Chrome variants of the editor: how strongly the AI seams and glow show.
enum class ORYNChrome { pro, studio, aurora };

// A specialisation has to be declared before code that would instantiate EnumTraits for this enum,
// so it sits right after the enum.
template <>
struct EnumTraits<ORYNChrome> {
    // The array size is written by hand: a fourth variant needs both a new row and a size of 4.
    static constexpr std::array<EnumCase<ORYNChrome>, 3> cases{
        {{ORYNChrome::pro, "pro"}, {ORYNChrome::studio, "studio"}, {ORYNChrome::aurora, "aurora"}}};
};

QString displayName(ORYNChrome chrome);
// Rises from 0 for pro through 0.3 for studio to 1 for aurora.
double seamAlpha(ORYNChrome chrome);
bool showsAITab(ORYNChrome chrome);
bool auroraGlow(ORYNChrome chrome);
QColor playheadColor(ORYNChrome chrome);

// Inline statics let several source files include this header and still share one object for each
// text.
struct ORYNBrand {
    static inline const QString name = QStringLiteral("ORYN VAV Vave");
    static inline const QString shortName = QStringLiteral("ORYN");
    static inline const QString edition = QStringLiteral("VAV");
    static inline const QString version = QStringLiteral("1.0.0");
    static inline const QString build = QStringLiteral("2026.05.25");
    static inline const QString tagline = QStringLiteral("Edit at the speed of thought.");
    static inline const QString sub = QStringLiteral("A video editor with an AI collaborator.");
    static inline const QString description =
        QStringLiteral("ORYN is a non-linear video editor that drafts edits with you and leaves every choice to you.");
    static inline const QString copyright = QStringLiteral("Copyright © 2026 ORYN");
    static inline const QString bundleId = QStringLiteral("app.oryn.editor");
};

// Sizes are chosen by comparing with comfy, so any other density gets the smaller number: the top
// bar is 48 for comfy and 40 otherwise. A third density would silently take the compact sizes.
struct ORYNLayout {
    // A separate type from ORYNAppearance::Density despite the equal enumerators; as scoped enums
    // they don't convert to each other implicitly.
    enum class Density { comfy, compact };
    static double topbar(Density d) { return d == Density::comfy ? 48 : 40; }
    static double sidebar(Density d) { return d == Density::comfy ? 224 : 200; }
    static double browser(Density d) { return d == Density::comfy ? 320 : 280; }
    static double inspector(Density d) { return d == Density::comfy ? 320 : 280; }
    static double lane(Density d) { return d == Density::comfy ? 36 : 30; }
    static QStringList laneOrder();
};

template <>
struct EnumTraits<ORYNLayout::Density> {
    static constexpr std::array<EnumCase<ORYNLayout::Density>, 2> cases{
        {{ORYNLayout::Density::comfy, "comfy"}, {ORYNLayout::Density::compact, "compact"}}};
};

// The returned references stay valid until static objects are destroyed at exit, so callers
// needn't copy the colours.
struct ORYNClipColor {
    static const QColor& video();
    static const QColor& audio();
    static const QColor& title();
    static const QColor& generator();
};

// Use all() to pick a colour by index; it has eight entries, so a longer series must wrap its
// index.
struct ORYNChartPalette {
    static const QColor& color1();
    static const QColor& color2();
    static const QColor& color3();
    static const QColor& color4();
    static const QColor& color5();
    static const QColor& color6();
    static const QColor& color7();
    static const QColor& color8();
    static const QList<QColor>& all();
};

struct ORYNPacing {
    static const QColor& slow();
    static const QColor& good();
    static const QColor& fast();
    static const QColor& jarring();
    // The pacing colours themselves are opaque, so these opacities must be applied separately.
    // Jarring gets 0.2 against 0.15 for the others.
    static constexpr double slowAlpha = 0.15;
    static constexpr double goodAlpha = 0.15;
    static constexpr double fastAlpha = 0.15;
    static constexpr double jarringAlpha = 0.2;
};

/// Durations in seconds.
struct ORYNAnimation {
    // Qt timers and animations take whole milliseconds, so multiply by 1000 before converting:
    // 0.35 becomes 350, while a direct cast to int would give 0.
    static constexpr double fast = 0.1;
    static constexpr double normal = 0.2;
    static constexpr double slow = 0.35;
};

/// Stacking order of layers; higher draws on top.
struct ORYNZIndex {
    // The steps of 100 leave room for layers in between. A toast at 600 draws over a modal at 400,
    // but under nav at 700.
    static constexpr int base = 0;
    static constexpr int dropdown = 100;
    static constexpr int sticky = 200;
    static constexpr int overlay = 300;
    static constexpr int modal = 400;
    static constexpr int popover = 500;
    static constexpr int toast = 600;
    static constexpr int nav = 700;
    static constexpr int max = 9999;
};

} // namespace oryn
