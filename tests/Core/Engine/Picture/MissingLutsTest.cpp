/*
 * Checks that MissingLuts::inProject reports LUT names a project asks for but that can't be drawn.
 * Small builders make effects, LUT stacks and two-timeline projects, and a table of cases pairs
 * each project with the list expected from it. The fixture lookup has to be registered with
 * LutLocator before the cases run, since the "scan_" ids resolve only through it.
 */
#include "Core/Engine/Picture/MissingLuts.h"
#include "Core/Engine/Picture/LutLocator.h"
#include "Core/Models/Color/ColorPipelineJson.h"
#include "Core/Models/Color/LUTStack.h"
#include "Core/Models/Project/Project.h"
#include "support/StoredEffectType.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace oryn;
using namespace Qt::StringLiterals;

namespace {

// "scan_present" is a file that exists; "scan_deleted" one the library still
// names although its file is gone.
void addLooks()
{
    // A static initialised by a lambda runs once per process, so calling addLooks() from more
    // tests would not register the lookup again.
    static const bool added = [] {
        const QString folder = test::fixtureCacheDir() + u"/missing_luts_v1"_s;
        QDir().mkpath(folder);
        QFile present(folder + u"/present.cube"_s);
        // An existing file is kept, so a change to the cube text below reaches disk only under a
        // new folder name or with the cache cleared. Size 2 needs 2 x 2 x 2 = 8 rows, red changing
        // fastest; these rows map each colour to itself.
        if (!present.exists() && present.open(QIODevice::WriteOnly))
            present.write("LUT_3D_SIZE 2\n0 0 0\n1 0 0\n0 1 0\n1 1 0\n0 0 1\n1 0 1\n0 1 1\n1 1 1\n");
        // The folder is captured by value because the registered lookup outlives this initialiser.
        LutLocator::addLookup([folder](const QString& id) -> std::optional<QString> {
            if (id == u"scan_present")
                return folder + u"/present.cube"_s;
            // Answers with a path that is never created, which sets this id apart from an unknown
            // one, where the lookup gives nullopt.
            if (id == u"scan_deleted")
                return folder + u"/deleted.cube"_s;
            return std::nullopt;
        });
        return true;
    }();
    (void)added;
}

Effect effect(const QString& type, QMap<QString, CodableValue> parameters, bool enabled = true)
{
    Effect e;
    e.id = type + u"_1"_s;
    e.type = test::storedEffectType(type);
    e.enabled = enabled;
    e.parameters = std::move(parameters);
    return e;
}

Effect grade(const QString& id, const QString& name, bool enabled = true)
{
    return effect(u"color_grade"_s, {{u"lutID"_s, CodableValue(id)}, {u"lutName"_s, CodableValue(name)}}, enabled);
}

// The defaults describe an entry that is in use: enabled, at full intensity and with no stored
// path. A case then switches off just the one thing it is about.
LUTStackEntry entry(const QString& id, const QString& name, std::optional<QString> path = std::nullopt,
                    bool enabled = true, double intensity = 1)
{
    LUTStackEntry e;
    e.id = u"e_"_s + id;
    e.lut.id = id;
    e.lut.name = name;
    e.lut.filePath = std::move(path);
    e.enabled = enabled;
    e.intensity = intensity;
    return e;
}

// The stack is stored as JSON text inside one parameter, which is why the undecodable case can put
// broken text in the same place through effect().
Effect stack(QList<LUTStackEntry> entries)
{
    LUTStack s;
    s.id = u"stack"_s;
    s.entries = std::move(entries);
    return effect(u"advanced_color_grade"_s, {{u"lutStack"_s, CodableValue(*ColorPipelineJson::stackText(s))}});
}

// Timeline t1 gets `storyline` on its primary clip and `connected` on its connected clip; t2 gets
// `secondTimeline` on its primary clip, and its connected clip stays without effects.
Project projectWith(QList<Effect> storyline, QList<Effect> connected = {}, QList<Effect> secondTimeline = {})
{
    const auto timelineOf = [](const QString& id, QList<Effect> first, QList<Effect> second) {
        Timeline t;
        t.id = id;
        Clip a;
        a.id = id + u"_a"_s;
        a.editDetails().effects = std::move(first);
        Clip b;
        b.id = id + u"_b"_s;
        b.editDetails().effects = std::move(second);
        t.primaryStoryline = {a};
        t.connectedClips = {b};
        return t;
    };
    Project p;
    p.id = u"p"_s;
    p.timelines = {timelineOf(u"t1"_s, std::move(storyline), std::move(connected)),
                   timelineOf(u"t2"_s, std::move(secondTimeline), {})};
    return p;
}

} // namespace

// Order here is by name, not by place in the project: "Zed" is met first, in t1, and "Mid" only in
// t2, yet "Mid" is expected first.
TEST(MissingLuts, NamesEachLutTheRendererCannotFindOnceAndInOrder)
{
    addLooks();
    // This file does exist on disk, so its case shows that a stored path alone doesn't count as
    // found. With id and name both empty, the file name is what gets reported.
    const QString outside = test::fixtureCacheDir() + u"/missing_luts_v1/present.cube"_s;
    struct Case {
        const char* what;
        Project project;
        QStringList expected;
    };
    const QList<Case> cases{
        {"found, none and empty ids are not missing",
         projectWith({grade(u"scan_present"_s, u"Present"_s), grade(u"lut_none"_s, u"None"_s), grade({}, {})}),
         {}},
        {"an unknown id reads by its name, else its id",
         projectWith({grade(u"teal_orange_v9"_s, u"Teal Orange"_s), grade(u"no_name_look"_s, {})}),
         {u"Teal Orange"_s, u"no_name_look"_s}},
        {"a library entry whose file was deleted is missing",
         projectWith({grade(u"scan_deleted"_s, u"Deleted Look"_s)}),
         {u"Deleted Look"_s}},
        {"a disabled effect, a disabled or zero entry asks for nothing",
         projectWith(
             {grade(u"gone_a"_s, u"A"_s, false),
              stack({entry(u"gone_b"_s, u"B"_s, std::nullopt, false), entry(u"gone_c"_s, u"C"_s, {}, true, 0)})}),
         {}},
        {"stack entries in connected clips and other timelines, each name once",
         projectWith({grade(u"gone_z"_s, u"Zed"_s)},
                     {stack({entry(u"gone_z"_s, u"Zed"_s), entry(u"scan_present"_s, u"P"_s)})},
                     {stack({entry(u"gone_m"_s, u"Mid"_s)})}),
         {u"Mid"_s, u"Zed"_s}},
        {"a stored path outside the library is not drawn, so it is missing",
         projectWith({stack({entry({}, {}, outside)})}),
         {u"present.cube"_s}},
        {"a stack that does not decode is left to the renderer",
         projectWith({effect(u"advanced_color_grade"_s, {{u"lutStack"_s, CodableValue(u"{not json"_s)}})}),
         {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MissingLuts::inProject(c.project), c.expected) << c.what;
}
