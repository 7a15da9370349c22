/*
 * Supplies the built-in colour grade presets, turns a preset into grade parameters, and reads and
 * writes the preset file. Reading runs from readFile, which loads and parses the bytes, to read,
 * which checks the keys one after another and stops at the first bad one with a message for the
 * user. fromJson wraps that same reader, and toJson writes the layout it expects. The numeric
 * fields go through a key table and an accessor that share one index, and hashing works on the
 * encoded JSON.
 */
#include "Core/Models/Color/ClipColorGradePreset.h"

#include "Platform/Foundation/ReferenceDateSeconds.h"
#include "Platform/Foundation/RegularFile.h"
#include "Platform/Foundation/Uuid.h"

#include <QColor>
#include <QRandomGenerator>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

using namespace Qt::Literals::StringLiterals;
using Category = ClipColorGradePreset::GradeCategory;

// The order must match numberOf() entry for entry, or values would be stored under the wrong key.
// The loops in read() and toJson() run to a literal 11, so a new number means changing both tables
// and both loops.
constexpr const char* kNumbers[] = {"lutStrength", "exposure",   "contrast", "highlights",  "shadows", "whites",
                                    "blacks",      "saturation", "vibrance", "temperature", "tint"};

// Returns a pointer into `p`, so it is valid only while `p` lives; `i` must be from 0 to 10.
double* numberOf(ClipColorGradePreset& p, int i)
{
    double* fields[] = {&p.lutStrength, &p.exposure,   &p.contrast, &p.highlights,  &p.shadows, &p.whites,
                        &p.blacks,      &p.saturation, &p.vibrance, &p.temperature, &p.tint};
    return fields[i];
}

std::string text(const QString& s)
{
    return s.toStdString();
}

} // namespace

// These labels are also what the preset file stores. Changing one makes files that carry the old
// label fail to read, because categoryFromName() looks for an exact match.
QString ClipColorGradePreset::categoryName(GradeCategory category)
{
    switch (category) {
    case Category::myPresets: return u"My Presets"_s;
    case Category::cinematic: return u"Cinematic"_s;
    case Category::social: return u"Social"_s;
    case Category::vintage: return u"Vintage"_s;
    case Category::documentary: return u"Documentary"_s;
    case Category::music: return u"Music Video"_s;
    case Category::corporate: return u"Corporate"_s;
    case Category::bw: return u"Black & White"_s;
    }
    return {};
}

std::optional<ClipColorGradePreset::GradeCategory> ClipColorGradePreset::categoryFromName(const QString& name)
{
    // The comparison is exact and case-sensitive: "Black & White" gives bw, while "black & white"
    // gives none.
    for (Category c : kAllCategories)
        if (categoryName(c) == name)
            return c;
    return std::nullopt;
}

// Builds the list anew on each call, with new ids, the current time and random swatches. Two calls
// therefore give presets that do not compare equal, and a caller that needs stable ids has to keep
// the list.
QList<ClipColorGradePreset> ClipColorGradePreset::builtIns()
{
    struct Row {
        const char* name;
        Category category;
        const char* tags[2];
        const char* lut;
        double exposure, contrast, highlights, shadows, saturation;
    };
    static const Row rows[] = {
        {"Orange & Teal",
         Category::cinematic,
         {"blockbuster", "hollywood"},
         "OrangeTeal.cube",
         0.8,
         0.1,
         0.1,
         -0.15,
         0},
        {"Muted Film", Category::cinematic, {"film", "subtle"}, "MutedFilm.cube", 0.7, 0.05, -0.1, 0, -0.15},
        {"High Contrast Drama", Category::cinematic, {"dramatic", "dark"}, nullptr, 0, 0.35, -0.3, 0.2, 0.1},
        {"Warm Sunset", Category::cinematic, {"warm", "golden"}, nullptr, 0.1, 0.1, -0.1, 0.1, 0.2},
        {"Bright & Airy", Category::social, {"instagram", "bright"}, nullptr, 0.2, -0.05, 0.3, 0.1, 0.15},
        {"VSCO A6", Category::social, {"vsco", "fade"}, "VSCOA6.cube", 0.9, 0, 0.1, 0.15, -0.1},
        {"Moody Blue", Category::social, {"moody", "blue"}, nullptr, -0.1, 0.15, -0.2, 0.2, -0.05},
        {"Super 8", Category::vintage, {"super8", "grain"}, "Super8.cube", 1.0, 0.05, -0.05, 0.15, 0.1},
        {"Faded 70s", Category::vintage, {"faded", "retro"}, nullptr, 0, -0.1, 0.2, 0.2, 0.05},
        {"Cross Process", Category::vintage, {"crossprocess", "lab"}, "CrossProcess.cube", 0.85, 0.2, -0.1, -0.1, 0.2},
        {"Natural Truth", Category::documentary, {"natural", "doc"}, nullptr, 0, 0, 0, 0, 0},
        {"Newsroom", Category::documentary, {"news", "broadcast"}, nullptr, 0, 0.1, 0, 0, -0.05},
        {"Silver Gelatin", Category::bw, {"bw", "classic"}, "SilverGelatin.cube", 1.0, 0.1, 0.15, -0.1, 0},
        {"High Key BW", Category::bw, {"bw", "bright"}, nullptr, 0.2, -0.05, 0.4, 0, 0},
        {"Low Key Noir", Category::bw, {"noir", "dark"}, nullptr, -0.2, 0.3, -0.4, 0.3, 0},
    };
    static const char* swatches[] = {"#e2a96b", "#6ba0e0", "#7dc998", "#dc7a6d", "#b07ad8", "#d6c071", "#85bbd2"};
    QList<ClipColorGradePreset> out;
    // Taken once before the loop, so all presets of one call share the same creation time.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const Row& r : rows) {
        ClipColorGradePreset p;
        p.id = newUuidString();
        p.name = QString::fromUtf8(r.name);
        p.category = r.category;
        p.tags = {QString::fromLatin1(r.tags[0]), QString::fromLatin1(r.tags[1])};
        // A row with a null LUT leaves lutName as none, not as an empty string.
        if (r.lut)
            p.lutName = QString::fromLatin1(r.lut);
        p.exposure = r.exposure;
        p.contrast = r.contrast;
        p.highlights = r.highlights;
        p.shadows = r.shadows;
        p.saturation = r.saturation;
        p.createdDate = now;
        // bounded(7) gives 0 to 6, matching the seven swatches; the bound has to change with the
        // array.
        p.thumbnailColor = QString::fromLatin1(swatches[QRandomGenerator::system()->bounded(7)]);
        out.append(p);
    }
    return out;
}

GradeParams ClipColorGradePreset::gradeParams() const
{
    // Scales a preset value to the grade's range and clamps it to -100…100. A NaN or infinity
    // becomes 0, meaning no change, because clamping would not stop a NaN.
    const auto grade = [](double v, double scale) {
        return std::isfinite(v) ? std::clamp(v * scale, -100.0, 100.0) : 0.0;
    };
    GradeParams g;
    // Exposure is scaled by 50 and the rest by 100: an exposure of 0.2 gives 10, a contrast of
    // 0.35 gives 35. Exposure thus reaches the limit at 2, the others at 1.
    g.exposure = grade(exposure, 50);
    g.contrast = grade(contrast, 100);
    g.highlights = grade(highlights, 100);
    g.shadows = grade(shadows, 100);
    g.saturation = grade(saturation, 100);
    g.temperature = grade(temperature, 100);
    g.tint = grade(tint, 100);
    // The preset's name travels along as the scene name. Whites, blacks, vibrance and the LUT are
    // not set here.
    g.sceneName = name;
    return g;
}

// Reads the hex text leniently and does not fail: "#e2a96b" gives red 226, green 169, blue 107.
// Reading stops at the first character that is no hex digit, and a text without digits gives
// black.
QColor ClipColorGradePreset::swatch() const
{
    QString digits = thumbnailColor.trimmed();
    digits.remove(u'#');
    quint64 value = 0;
    for (const QChar c : digits) {
        const int d = QStringLiteral("0123456789abcdef").indexOf(c.toLower());
        if (d < 0)
            break;
        // Each digit shifts the earlier ones up by four bits, and the mask keeps the last twelve.
        // Only the last six reach the colour, so with eight digits the first two are ignored.
        value = (value << 4 | quint64(d)) & 0xffffffffffffull;
    }
    return QColor::fromRgb(int((value >> 16) & 0xff), int((value >> 8) & 0xff), int(value & 0xff));
}

// Hand-written codec: the shared preset file's reader refuses an import in the user's words,
// naming the first key that is missing or of the wrong kind, which a generated reader cannot word.
std::expected<ClipColorGradePreset, QString> ClipColorGradePreset::read(const Json& json)
{
    if (!json.is_object())
        return std::unexpected(u"it does not hold one JSON object"_s);
    const auto missing = [](const char* key) {
        return std::unexpected(QString(u"“"_s + QString::fromLatin1(key) + u"” is missing or of the wrong kind"_s));
    };
    ClipColorGradePreset p;
    // Presence and type are tested before any value is fetched, since nlohmann's get() throws on
    // the wrong type and indexing a const object needs an existing key. The same pattern guards
    // the keys below.
    for (const char* key : {"id", "name", "thumbnailColor", "category"})
        if (!json.contains(key) || !json[key].is_string())
            return missing(key);
    p.id = QString::fromStdString(json["id"].get<std::string>());
    p.name = QString::fromStdString(json["name"].get<std::string>());
    p.thumbnailColor = QString::fromStdString(json["thumbnailColor"].get<std::string>());
    const QString category = QString::fromStdString(json["category"].get<std::string>());
    const auto c = categoryFromName(category);
    if (!c)
        return std::unexpected(QString(u"the category “"_s + category + u"” is not one of the preset categories"_s));
    p.category = *c;
    if (!json.contains("tags") || !json["tags"].is_array())
        return missing("tags");
    // One tag that is not a string refuses the whole preset; an empty list is accepted.
    for (const Json& tag : json["tags"]) {
        if (!tag.is_string())
            return missing("tags");
        p.tags.append(QString::fromStdString(tag.get<std::string>()));
    }
    // The one key that may be absent: missing or null both leave the LUT as none, but any other
    // non-string value is refused.
    if (json.contains("lutName") && !json["lutName"].is_null()) {
        if (!json["lutName"].is_string())
            return missing("lutName");
        p.lutName = QString::fromStdString(json["lutName"].get<std::string>());
    }
    for (int i = 0; i < 11; ++i) {
        const char* key = kNumbers[i];
        // Whole numbers are accepted as well as fractions. The range is not checked here;
        // gradeParams() clamps the values it uses.
        if (!json.contains(key) || !json[key].is_number() || !std::isfinite(json[key].get<double>()))
            return missing(key);
        *numberOf(p, i) = json[key].get<double>();
    }
    if (!json.contains("isFavorite") || !json["isFavorite"].is_boolean())
        return missing("isFavorite");
    p.isFavorite = json["isFavorite"].get<bool>();
    // The conditions run left to right, so the date reader sees only a number that exists, and it
    // writes straight into the preset.
    if (!json.contains("createdDate") || !json["createdDate"].is_number()
        || !ReferenceDateSeconds::read(json["createdDate"], p.createdDate))
        return missing("createdDate");
    return p;
}

std::expected<ClipColorGradePreset, QString> ClipColorGradePreset::readFile(const QString& path)
{
    // Puts every failure into one sentence, for example: This file is not a grade preset: “tint”
    // is missing or of the wrong kind.
    const auto refuse = [](const QString& reason) {
        return std::unexpected(QString(u"This file is not a grade preset: "_s + reason + u"."_s));
    };
    // The size limit is passed to the reader, so it applies before any JSON is parsed.
    const auto bytes = RegularFile::read(path, kMaxFileBytes);
    if (!bytes)
        return refuse(bytes.error().message());
    const auto json = parseJson(*bytes);
    if (!json)
        return refuse(QString(u"it is not JSON ("_s + json.error().message() + u")"_s));
    const auto preset = read(*json);
    if (!preset)
        return refuse(preset.error());
    return *preset;
}

// Hand-written codec: this is the layout of the grade preset file that creators
// pass to one another; the category is stored as its label, and the file's reader
// (read) refuses an import in the user's words, naming the first key that is
// missing or of the wrong kind, which a generated reader cannot word.
Json toJson(const ClipColorGradePreset& preset)
{
    // numberOf() takes a non-const reference, so the numbers are read through a copy of the const
    // argument.
    ClipColorGradePreset p = preset;
    Json out = Json::object();
    out["id"] = text(p.id);
    out["name"] = text(p.name);
    out["category"] = text(ClipColorGradePreset::categoryName(p.category));
    Json tags = Json::array();
    for (const QString& t : p.tags)
        tags.push_back(text(t));
    out["tags"] = tags;
    // The key is left out when there is no LUT, which read() accepts as none.
    if (p.lutName)
        out["lutName"] = text(*p.lutName);
    for (int i = 0; i < 11; ++i)
        out[kNumbers[i]] = *numberOf(p, i);
    out["isFavorite"] = p.isFavorite;
    out["createdDate"] = ReferenceDateSeconds::write(p.createdDate);
    out["thumbnailColor"] = text(p.thumbnailColor);
    return out;
}

JsonStatus fromJson(const Json& j, ClipColorGradePreset& out)
{
    // The user-facing message becomes the JSON error's text, and `out` is assigned only if the
    // read succeeded.
    auto read = ClipColorGradePreset::read(j);
    if (!read)
        return std::unexpected(jsonError(read.error()));
    out = std::move(*read);
    return {};
}

size_t qHash(const ClipColorGradePreset& preset, size_t seed)
{
    // Encodes the whole preset for each hash, so a new field counts as soon as toJson() writes it,
    // at the price of a full serialisation. If encoding fails, the preset hashes like an empty
    // byte array.
    const auto bytes = encodeJson(toJson(preset));
    return ::qHash(bytes ? *bytes : QByteArray(), seed);
}

size_t qHash(const std::optional<ClipColorGradePreset>& preset, size_t seed)
{
    // None hashes like the integer 0 under the same seed.
    return preset ? qHash(*preset, seed) : ::qHash(0, seed);
}

} // namespace oryn
