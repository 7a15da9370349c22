/*
 * Gives asset names with folders, parent steps and both kinds of separator to hand-off
 * registration and to relinking, and checks which files exist afterwards. The first test takes
 * each name the whole way: JSON text, decoding, registration, relinking, copying, then deletion of
 * the project. The second hands the relink store a bundle built in memory, so that the copying
 * step has to refuse the names by itself.
 */
#include "CatalogFixture.h"

#include "Core/Engine/WebHandoff/WebHandoffBundle.h"
#include "Core/Store/MediaRelinkStore.h"

#include <QDir>
#include <QFileInfo>

using namespace oryn;

namespace {

class PathTraversalTest : public test::CatalogTest { };

/// Every file below `folder`, relative to it.
QStringList filesBelow(const QString& folder)
{
    QStringList found;
    QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot))
        found.append(name);
    for (const QString& sub : dir.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        for (const QString& inner : filesBelow(dir.filePath(sub)))
            found.append(sub + "/" + inner);
    // Sorted, so that callers can compare with a plain list whatever order the folders are read
    // in.
    found.sort();
    return found;
}

QByteArray QJsonEscaped(const QString& text)
{
    QByteArray out;
    for (const QChar c : text) {
        // Only the backslash and the quote are escaped, which is enough for names without control
        // characters. The name ..\..\win.mov thus reaches the decoder with its single backslashes
        // intact.
        if (c == u'\\' || c == u'"')
            out += '\\';
        out += QString(c).toUtf8();
    }
    return out;
}

} // namespace

// Hand-off asset names are untrusted: registration and relinking both use only
// their last component, inside the package's media folder, and refuse names
// with nothing usable left. Nothing is ever written outside the package.
TEST_F(PathTraversalTest, HandoffNamesStayInsideThePackage)
{
    struct Case {
        QString name;
        std::optional<QString> stored; // media/<stored>; none: the bundle is refused
    };
    // Backslashes separate components just as slashes do. "clips/" ends in a separator and so has
    // an empty last component, and "media/.." ends in a parent step; both are refused, not
    // shortened to the part before.
    const Case cases[] = {
        {"clip.mov", "clip.mov"},   {"clips/a.mov", "a.mov"},       {"../../../victim.mov", "victim.mov"},
        {"/etc/cron.d/job", "job"}, {"..\\..\\win.mov", "win.mov"}, {"", std::nullopt},
        {".", std::nullopt},        {"..", std::nullopt},           {"media/..", std::nullopt},
        {"clips/", std::nullopt},
    };
    writeFile(root() + "/sources/source.mov", "payload");
    loaded(); // the application and projects folders exist from here on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QByteArray escaped = QJsonEscaped(c.name);
        const QByteArray text = R"({"schemaVersion":"oryn.project.handoff.v1","source":"w","openIn":"d",)"
                                R"("mediaRelinkRequired":true,"bundle":{"metadata":{"projectName":"T"},"assets":[)"
                                R"({"id":"a","name":")"
            + escaped + R"(","sizeBytes":7,"durationSeconds":1}]}})";
        writeFile(root() + "/incoming/h.json", text);
        const auto bundle = WebHandoffBundle::decodeAccepted(text);
        ASSERT_TRUE(bundle);

        // Taken after the first load and after the incoming file is written, so that only the
        // registration itself can change the list.
        const QStringList rootBefore = QDir(root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        const auto item = ProjectCatalogStore::registerWebHandoffJSONFile(root() + "/incoming/h.json", *bundle);
        ASSERT_EQ(item.has_value(), c.stored.has_value());
        EXPECT_EQ(QDir(root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), rootBefore);
        if (!item) {
            // A refused bundle must not leave a half-made package behind under its project name.
            EXPECT_FALSE(QFileInfo::exists(defaultProjectsFolder() + "/T.orynproj"));
            continue;
        }
        const QString package = item->filePath;
        EXPECT_EQ(projectIn(package).mediaAssets.at(0).filePath, package + "/media/" + *c.stored);

        // Relinking the asset copies the file to the very path the asset names.
        MediaRelinkStore relink(
            [&](const RelinkChooserRequest&) { return std::optional<QString>(root() + "/sources/source.mov"); },
            &defaults());
        // The order matters: populating creates the entries, relinking gives an entry its chosen
        // file, and applying does the copying.
        relink.populateFromHandoff(*bundle, package);
        relink.relinkEntry(relink.entries().at(0));
        relink.applyRelinkedAssets();
        EXPECT_EQ(readFile(package + "/media/" + *c.stored), "payload");
        // Comparing the complete list also shows that no second file or subfolder appeared beside
        // the expected one.
        EXPECT_TRUE(filesBelow(package + "/media") == QStringList{*c.stored});
        EXPECT_TRUE(ProjectPackageStore::validatePackage(package).message == std::nullopt) << "no media missing";
        // Every bundle has the project name T, so a package left from an earlier round would make
        // the check for refused names fail.
        ASSERT_TRUE(ProjectCatalogStore::deleteProject(item->id));
    }
    // The source is copied, not moved, and nothing is added next to it.
    EXPECT_EQ(filesBelow(root() + "/sources"), QStringList{"source.mov"});
}

// Relinking with names that have no usable component copies nothing at all.
TEST_F(PathTraversalTest, RelinkRefusesUnusableNames)
{
    writeFile(root() + "/sources/source.mov", "payload");
    const QString package = root() + "/P.orynproj";
    QDir().mkpath(package);
    WebHandoffBundle bundle;
    // The first field gets "empty" in place of the empty name, so that it is never blank; the
    // second carries the name under test unchanged.
    for (const QString name : {"", ".", "..", "x/.."})
        bundle.bundle.assets.append({name.isEmpty() ? QStringLiteral("empty") : name, name, 1, 1, std::nullopt});
    MediaRelinkStore relink(
        [&](const RelinkChooserRequest&) { return std::optional<QString>(root() + "/sources/source.mov"); },
        &defaults());
    relink.populateFromHandoff(bundle, package);
    for (const auto& entry : relink.entries())
        relink.relinkEntry(entry);
    // Choosing a file resolves the entries even with these names, so the refusal has to come from
    // the copying below.
    EXPECT_EQ(relink.status(), MediaRelinkStore::RelinkStatus::resolved);
    relink.applyRelinkedAssets();
    EXPECT_TRUE(filesBelow(package).isEmpty());
    EXPECT_EQ(QDir(root()).entryList(QDir::Files), QStringList{});
}
