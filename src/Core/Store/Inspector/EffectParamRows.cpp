#include "Core/Store/Inspector/EffectParamRows.h"

#include "Core/Models/Effects/Effect.h"
#include "Core/Models/TextCase.h"

#include <cstdio>
#include <optional>

namespace oryn::EffectParamRows {
namespace {

struct FixedGroup {
    QStringList types;
    QList<EffectParamRow> rows;
};

const QList<FixedGroup>& fixedGroups()
{
    static const QList<FixedGroup> groups = [] {
        const auto row = [](const char* key, const char* label, double lower, double upper, double fallback) {
            return EffectParamRow{QString::fromLatin1(key), QString::fromLatin1(label), lower, upper, fallback};
        };
        const auto names = [](std::initializer_list<const char*> list) {
            QStringList out;
            for (const char* n : list)
                out.append(QString::fromUtf8(n));
            return out;
        };
        return QList<FixedGroup>{
            {names({"Vignette", "vi"}),
             {row("intensity", "Intensity", 0, 100, 60), row("size", "Size", 0, 100, 50),
              row("falloff", "Falloff", 0, 100, 50)}},
            {names({"Film Grain", "fg", "Film Grain Fine", "fgf", "Film Grain Heavy", "fgh"}),
             {row("amount", "Amount", 0, 100, 30), row("size", "Size", 1, 20, 5),
              row("softness", "Softness", 0, 100, 20)}},
            {names({"Gaussian Blur", "gb"}), {row("amount", "Amount", 0, 100, 10)}},
            {names({"Glow", "glow", "Bloom", "bloom"}),
             {row("brightness", "Brightness", 0, 100, 40), row("radius", "Radius", 1, 80, 20),
              row("threshold", "Threshold", 0, 100, 60)}},
            {names({"Sharpen", "sharp"}), {row("amount", "Amount", 0, 100, 30), row("radius", "Radius", 0, 20, 3)}},
            {names({"Aged Film", "af"}),
             {row("scratches", "Scratches", 0, 100, 30), row("dust", "Dust", 0, 100, 20),
              row("grain", "Grain", 0, 100, 25), row("vignette", "Vignette", 0, 100, 40)}},
        };
    }();
    return groups;
}

std::optional<double> number(const CodableValue& value)
{
    if (const double* d = value.asDouble())
        return *d;
    if (const qint64* i = value.asInt())
        return double(*i);
    return std::nullopt;
}

} // namespace

QList<EffectParamRow> rows(const Effect& effect)
{
    for (const FixedGroup& group : fixedGroups()) {
        if (group.types.contains(effect.type.name(), Qt::CaseSensitive))
            return group.rows;
    }
    // QMap keeps its keys in QString order, which compares UTF-16 code units; for
    // keys outside the basic plane that differs from code-point order, so sort anew.
    QList<QString> keys = effect.parameters.keys();
    std::sort(keys.begin(), keys.end(), [](const QString& a, const QString& b) { return a.toUcs4() < b.toUcs4(); });
    QList<EffectParamRow> generic;
    for (const QString& key : std::as_const(keys)) {
        if (key == u"source" || key == u"kind")
            continue;
        if (const std::optional<double> n = number(effect.parameters.value(key)))
            generic.append({key, TextCase::capitalizedWords(key), 0, 100, *n});
    }
    return generic;
}

double value(const Effect& effect, const EffectParamRow& row)
{
    const auto found = effect.parameters.constFind(row.key);
    if (found == effect.parameters.constEnd())
        return row.defaultValue;
    return number(*found).value_or(row.defaultValue);
}

Effect withValue(const Effect& effect, const QString& key, double newValue)
{
    Effect updated = effect;
    updated.parameters.insert(key, CodableValue(newValue));
    return updated;
}

QString valueText(double number)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.0f", number);
    return QString::fromLatin1(buffer);
}

} // namespace oryn::EffectParamRows
