// Every document of a project package carries its format version: a package an
// earlier build saved opens and is saved back in the current form, one a later
// build saved is refused in so many words and left byte for byte as it was.
//
// The fixtures under tests/fixtures/formats are files as the builds before
// versions wrote them, checked in as they came out of the writers.

#include "Core/Models/Project/PackageFormats.h"
#include "Core/Engine/Audio/AudioMixFile.h"
#include "Core/Engine/Project/AppProjectSnapshot.h"
#include "Core/Engine/Project/ProjectPackageStore.h"
#include "Core/Models/Project/Project.h"
#include "Core/Models/Project/ProjectCreationSettings.h"
#include "Core/Models/Project/ProjectText.h"
#include "Core/Store/History/ProjectSidecarStore.h"
#include "Core/Store/History/TimelineHistoryArchive.h"
#include "Core/Store/Notes/ProjectNotesStore.h"

#include "Platform/Foundation/DocumentFormat.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/Gzip.h"
#include "Platform/Foundation/JsonCodec.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

namespace oryn {
namespace {

// A file that cannot be opened reads as empty bytes, the same as an empty file. Tests that depend
// on a fixture therefore assert that it is not empty before they compare anything with it.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes the parent folders first, so a test can write into a package folder that does not exist
// yet. The ASSERT lines leave only this helper: a failure is recorded, but the calling test runs
// on.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Text that does not parse comes back as a null Json. Calling value() on null throws instead of
// giving the default, so a broken file fails the test either way.
Json readTree(const QString& path)
{
    auto tree = parseJson(readBytes(path));
    return tree ? *tree : Json();
}

// Sorted keys make member order irrelevant, so two trees with equal content give equal bytes and
// can be compared as text.
QByteArray pretty(const Json& tree)
{
    return encodeJson(tree, JsonStyle::prettySorted()).value_or(QByteArray());
}

QString fixtures()
{
    return test::buildDir() + QStringLiteral("/fixtures/formats");
}

/// A copy of a checked-in fixture folder, so a test may write into it.
QString copyOf(const QString& fixture, const QString& into)
{
    const QString from = fixtures() + u'/' + fixture;
    const QString to = into + u'/' + fixture;
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        // Cutting off the length of `from` keeps the leading slash of the rest: a file at from +
        // "/metadata/project-notes.json" goes to to + "/metadata/project-notes.json".
        const QString target = to + file.mid(from.size());
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::copy(file, target);
    }
    return to;
}

// GoogleTest builds a new fixture object for each test, so each one has a temporary folder of its
// own and may damage or replace documents freely.
class PackageDocumentVersions : public ::testing::Test {
protected:
    std::unique_ptr<QTemporaryDir> dir = test::makeTempDir();
};

TEST_F(PackageDocumentVersions, AnUnversionedProjectOpensAndIsSavedInTheCurrentForm)
{
    const QString package = copyOf(QStringLiteral("unversioned.orynproj"), dir->path());
    const QString document = package + QStringLiteral("/nle_project.json");
    const QByteArray stored = readBytes(document);
    ASSERT_FALSE(stored.isEmpty()) << "the fixture is beside the test program";
    // Guards the test itself: with a version already in the fixture, everything below would pass
    // without the path for unversioned documents ever being used.
    ASSERT_FALSE(stored.contains("formatVersion")) << "the fixture is the form before versions";

    EXPECT_TRUE(ProjectPackageStore::validatePackage(package).isValid);
    auto summary = ProjectPackageStore::readSummary(package);
    ASSERT_TRUE(summary) << summary.error().message().toStdString();
    EXPECT_EQ(summary->name, QStringLiteral("Unversioned Film"));
    // The summary reports the version as stored, and a document without one counts as format 0.
    // After the save below the same call reports the current version.
    EXPECT_EQ(summary->formatVersion, 0);

    auto project = ProjectPackageStore::readProject(package);
    ASSERT_TRUE(project) << project.error().message().toStdString();
    EXPECT_EQ(project->name, QStringLiteral("Unversioned Film"));
    ASSERT_FALSE(project->timelines.isEmpty());
    ASSERT_FALSE(project->mediaAssets.isEmpty());
    // Nothing of the document is lost on the way in: the earlier writer gives its bytes back.
    QByteArray earlierForm;
    // ProjectText::write hands over the text in pieces and adds no version member, so the joined
    // pieces can be compared directly with the unversioned fixture. The version comes in only with
    // ProjectPackageStore::write.
    ASSERT_TRUE(ProjectText::write(*project, JsonStyle::prettySorted(), [&](QByteArrayView piece) {
        earlierForm.append(piece);
        return true;
    }));
    EXPECT_EQ(earlierForm, stored);

    ASSERT_TRUE(ProjectPackageStore::write(*project, document));
    Json saved = readTree(document);
    ASSERT_TRUE(saved.is_object());
    // The default of -1 is no valid version, so a missing member cannot be mistaken for format 0.
    EXPECT_EQ(saved.value("formatVersion", -1), PackageFormats::document().version);
    // With the version taken out, the rest must match the fixture byte for byte. A change to the
    // project's written form that alters any other member shows up here.
    saved.erase("formatVersion");
    EXPECT_EQ(pretty(saved), stored) << "the current form is the earlier one with its version";
    auto again = ProjectPackageStore::readProject(package);
    ASSERT_TRUE(again) << again.error().message().toStdString();
    // This second read starts from the current format, so it checks that a versioned document
    // gives the same project as the unversioned one did.
    EXPECT_EQ(*again, *project);
    EXPECT_EQ(ProjectPackageStore::readSummary(package)->formatVersion, PackageFormats::document().version);
}

TEST_F(PackageDocumentVersions, AnUnversionedSessionRecordAndMixerFileRead)
{
    const QString package = copyOf(QStringLiteral("unversioned.orynproj"), dir->path());
    // Without the frame document the session record decides whether the package is usable.
    ASSERT_TRUE(QFile::remove(package + QStringLiteral("/nle_project.json")));
    EXPECT_TRUE(ProjectPackageStore::validatePackage(package).isValid);
    // Overwrites the fixture's session record with a default one, so the second validation judges
    // a record that carries a version.
    ASSERT_TRUE(ProjectPackageStore::write(AppProjectSnapshot{}, package + QStringLiteral("/project.json")));
    EXPECT_EQ(readTree(package + QStringLiteral("/project.json")).value("formatVersion", -1), 1);
    EXPECT_TRUE(ProjectPackageStore::validatePackage(package).isValid);

    // The mixers' file had its version from the start; the fixture's one entry reads.
    const auto mixers = AudioMixFile::readWhole(package);
    ASSERT_TRUE(mixers);
    EXPECT_EQ(mixers->size(), 1);
    // Writes back exactly what was read; the comparison at the end then shows that the round trip
    // loses no mixer entry.
    ASSERT_TRUE(AudioMixFile::write(package, *mixers));
    // This file keeps its version under "version", not under "formatVersion" as the other
    // documents do.
    EXPECT_EQ(readTree(package + QStringLiteral("/audio_mix.json")).value("version", -1), 1);
    EXPECT_EQ(AudioMixFile::readWhole(package), mixers);
}

TEST_F(PackageDocumentVersions, UnversionedMetadataReadsAndIsSavedInItsEnvelope)
{
    const QString package = copyOf(QStringLiteral("unversioned.orynproj"), dir->path());
    const QString file = package + QStringLiteral("/metadata/project-notes.json");
    const Json stored = readTree(file);
    // The older form is the array of notes itself, with nothing around it. The save below must
    // turn it into an object holding "formatVersion" and "document".
    ASSERT_TRUE(stored.is_array()) << "the fixture is the bare document";

    FakeScheduler clock;
    {
        ProjectNotesStore notes(
            package, [] { return QStringLiteral("00:00:00:00"); }, clock);
        EXPECT_TRUE(notes.problems().isEmpty()) << notes.problems().join(u'\n').toStdString();
        ASSERT_EQ(notes.notes().size(), 2);
        EXPECT_EQ(notes.notes().at(0).title, QStringLiteral("Client liked the grade"));
        EXPECT_EQ(notes.notes().at(1).body, QStringLiteral("two\nlines"));
        // One toggle is enough to give the store something to save. Both notes are expected pinned
        // after reopening, so the other one was pinned in the fixture already and has to keep that
        // state through the upgrade.
        notes.togglePin(notes.notes().at(0).id);
        // Saves now; the test never moves the fake clock forward, so it does not rely on a timed
        // save.
        notes.flush();
    }
    const Json saved = readTree(file);
    ASSERT_TRUE(saved.is_object());
    EXPECT_EQ(saved.value("formatVersion", -1), 1);
    ASSERT_TRUE(saved.contains("document"));
    // Counts the notes inside the envelope: the array moves under "document" whole, with as many
    // entries as before.
    EXPECT_EQ(saved["document"].size(), stored.size());
    ProjectNotesStore reopened(
        package, [] { return QStringLiteral("00:00:00:00"); }, clock);
    ASSERT_EQ(reopened.notes().size(), 2);
    EXPECT_TRUE(reopened.notes().at(0).isPinned) << "the change made after the upgrade was saved";
    EXPECT_TRUE(reopened.notes().at(1).isPinned);

    // A bare document that happens to be an object reads as it stands, too.
    ProjectSidecarStore sidecar(package);
    // This object has neither "formatVersion" nor "document", so it must be taken as the document
    // itself and not as an envelope with its content missing.
    writeBytes(sidecar.folder() + QStringLiteral("/playlist.json"), R"({"items": [1, 2]})");
    sidecar.load({QStringLiteral("playlist.json")});
    EXPECT_EQ(sidecar.document(QStringLiteral("playlist.json")), Json::parse(R"({"items": [1, 2]})"));
}

TEST_F(PackageDocumentVersions, AnUnversionedHistoryTimelineLoads)
{
    const QString package = dir->path() + QStringLiteral("/Film.orynproj");
    const QByteArray plain = readBytes(fixtures() + QStringLiteral("/unversioned-history-timeline.json"));
    ASSERT_FALSE(plain.isEmpty());
    // The fixture is kept as plain JSON while the archive holds gzip data, so it is packed before
    // it is put where load() looks.
    auto packed = Gzip::compress(plain);
    ASSERT_TRUE(packed);
    writeBytes(TimelineHistoryArchive::pathFor(package, QStringLiteral("old-1")), *packed);
    auto timeline = TimelineHistoryArchive::load(package, QStringLiteral("old-1"));
    ASSERT_TRUE(timeline) << timeline.error().toStdString();
    // Turning the loaded timeline back into JSON must give the fixture's content again, which
    // shows that the upgrade neither drops nor adds a member.
    EXPECT_EQ(pretty(toJson(*timeline)), pretty(*parseJson(plain)));

    ASSERT_TRUE(TimelineHistoryArchive::store(package, QStringLiteral("new-1"), *timeline));
    auto unpacked =
        Gzip::decompress(readBytes(TimelineHistoryArchive::pathFor(package, QStringLiteral("new-1"))), 1 << 26);
    ASSERT_TRUE(unpacked);
    // The version is read from the unpacked file because toJson() does not add it; it comes in
    // when store() writes the archive.
    EXPECT_EQ(parseJson(*unpacked)->value("formatVersion", -1), 1);
    // Both routes must end in the same timeline: the old form through its upgrade, and the current
    // form read directly.
    EXPECT_EQ(TimelineHistoryArchive::load(package, QStringLiteral("new-1")), timeline);
}

/// `tree` with its version member set to `version` (an object, or a number).
Json withVersion(Json tree, const std::string& key, const Json& version)
{
    // The tree is taken by value, so the caller's copy stays as it was and can serve again for the
    // next version. An existing member is replaced and a missing one is added.
    tree[key] = version;
    return tree;
}

TEST_F(PackageDocumentVersions, ADocumentFromANewerBuildIsRefusedAndLeftAsItWas)
{
    auto created = ProjectPackageStore::createPackage(dir->path() + QStringLiteral("/Film.orynproj"),
                                                      ProjectCreationSettings{}, QUuid::createUuid());
    ASSERT_TRUE(created);
    const QString package = dir->path() + QStringLiteral("/Film.orynproj");
    const QString document = package + QStringLiteral("/nle_project.json");
    // Counted from the current version, so the document stays one format ahead when that version
    // is raised.
    const int next = PackageFormats::document().version + 1;

    // A later build's document: still readable JSON, with something this build does not know.
    Json newer = withVersion(readTree(document), "formatVersion", next);
    // Reading this document and saving it back could lose a member this build does not know. The
    // byte comparison further down would catch that.
    newer["aMemberOfALaterBuild"] = "kept";
    const QByteArray newerBytes = pretty(newer);
    writeBytes(document, newerBytes);

    auto read = ProjectPackageStore::readProject(package);
    ASSERT_FALSE(read);
    const QString newerText = QStringLiteral("saved by a newer version of ORYN (format %1)").arg(next);
    EXPECT_TRUE(read.error().reason.contains(newerText)) << read.error().reason.toStdString();
    const auto checked = ProjectPackageStore::validatePackage(package);
    EXPECT_FALSE(checked.isValid);
    EXPECT_TRUE(checked.message.value_or(QString()).contains(newerText)) << "the check says why, not just that";
    auto summary = ProjectPackageStore::readSummary(package);
    ASSERT_FALSE(summary);
    EXPECT_TRUE(summary.error().reason.contains(newerText));
    // The listing check, the summary and the full open must agree; otherwise a project could be
    // listed as usable and then fail to open.
    EXPECT_FALSE(ProjectPackageStore::validateListing(package).isValid);
    // A rename has to change the stored document, so it must be refused as well and leave the
    // bytes alone.
    EXPECT_FALSE(ProjectPackageStore::updateFrameProjectMetadata(package, std::nullopt, QStringLiteral("Renamed")));
    EXPECT_EQ(readBytes(document), newerBytes) << "nothing was written over it";

    // The mixers' file: read as no mixers, and never replaced.
    const QString mix = package + QStringLiteral("/audio_mix.json");
    // Version 2 is one above the version 1 this build writes into the mixers' file.
    const QByteArray newerMix = pretty(Json::parse(R"({"version": 2, "timelines": {}, "buses": ["later"]})"));
    writeBytes(mix, newerMix);
    EXPECT_FALSE(AudioMixFile::readWhole(package));
    auto mixWritten = AudioMixFile::write(package, {});
    // Even writing an empty set of mixers must fail here. A reader that got nothing from the newer
    // file could otherwise save that nothing over it.
    ASSERT_FALSE(mixWritten);
    EXPECT_TRUE(mixWritten.error().reason.contains(QStringLiteral("newer version of ORYN")));
    EXPECT_EQ(readBytes(mix), newerMix);

    // A history timeline.
    ASSERT_TRUE(TimelineHistoryArchive::store(package, QStringLiteral("t-1"), Timeline{}));
    const QString history = TimelineHistoryArchive::pathFor(package, QStringLiteral("t-1"));
    // Starts from a timeline this build stored itself and changes only its version, so the version
    // is the one thing load() can object to.
    Json timeline = *parseJson(*Gzip::decompress(readBytes(history), 1 << 26));
    writeBytes(history, *Gzip::compress(*encodeJson(withVersion(timeline, "formatVersion", 7))));
    auto loaded = TimelineHistoryArchive::load(package, QStringLiteral("t-1"));
    ASSERT_FALSE(loaded);
    EXPECT_TRUE(loaded.error().contains(QStringLiteral("newer version of ORYN (format 7)")))
        << loaded.error().toStdString();
}

TEST_F(PackageDocumentVersions, MetadataFromANewerBuildIsNeitherLoadedNorWrittenOver)
{
    const QString package = dir->path() + QStringLiteral("/Film.orynproj");
    ProjectSidecarStore store(package);
    const QString file = store.folder() + QStringLiteral("/project-notes.json");
    const QByteArray newer = pretty(Json::parse(R"({"formatVersion": 9, "document": {"notes": "of a later build"}})"));
    writeBytes(file, newer);
    // A bare, unversioned document beside the newer one, to show that one refused file does not
    // stop its neighbours.
    writeBytes(store.folder() + QStringLiteral("/subclips.json"), "[]");

    store.load();
    EXPECT_FALSE(store.document(QStringLiteral("project-notes.json")));
    EXPECT_EQ(store.document(QStringLiteral("subclips.json")), Json::array()) << "the other documents still load";
    // Exactly one problem: the bare subclips document is upgraded without a complaint.
    ASSERT_EQ(store.problems().size(), 1);
    EXPECT_TRUE(store.problems().first().contains(QStringLiteral("newer version of ORYN (format 9)")))
        << store.problems().first().toStdString();
    EXPECT_TRUE(QFile::exists(file)) << "left where the build that wrote it looks for it";

    // A removal or a change is never written over it; the save says so and still
    // writes the other documents.
    store.removeDocument(QStringLiteral("project-notes.json"));
    // Setting the document succeeds in memory even though its file is from a newer build. The
    // refusal comes only with save(), so callers have to look at that result.
    ASSERT_TRUE(store.setDocument(QStringLiteral("project-notes.json"), Json::array()));
    ASSERT_TRUE(store.setDocument(QStringLiteral("subclips.json"), Json::parse(R"([{"id": "s"}])")));
    // A failed save is not all or nothing: it names the document it held back, while subclips.json
    // has been written in its envelope.
    const auto saved = store.save();
    ASSERT_FALSE(saved);
    EXPECT_TRUE(saved.error().contains(QStringLiteral("project-notes.json"))) << saved.error().toStdString();
    EXPECT_EQ(readBytes(file), newer);
    EXPECT_EQ(readTree(store.folder() + QStringLiteral("/subclips.json"))["document"], Json::parse(R"([{"id": "s"}])"));
}

TEST_F(PackageDocumentVersions, AVersionThatIsNoWholeNumberIsDamage)
{
    const QString package = dir->path() + QStringLiteral("/Film.orynproj");
    ASSERT_TRUE(ProjectPackageStore::createPackage(package, ProjectCreationSettings{}, QUuid::createUuid()));
    const QString document = package + QStringLiteral("/nle_project.json");
    const Json current = readTree(document);
    // The first case is a JSON string holding the digit 1, not the number. Null is damage too:
    // only a version member that is absent altogether counts as format 0.
    for (const char* version : {R"("1")", "-1", "1.5", "null", "true", "[1]", R"({"major": 1})"}) {
        SCOPED_TRACE(version);
        const QByteArray bytes = pretty(withVersion(current, "formatVersion", Json::parse(version)));
        writeBytes(document, bytes);
        auto read = ProjectPackageStore::readProject(package);
        ASSERT_FALSE(read);
        EXPECT_TRUE(read.error().reason.contains(QStringLiteral("is not a whole number from 0 up")))
            << read.error().reason.toStdString();
        EXPECT_FALSE(ProjectPackageStore::readSummary(package)) << "the listing agrees with the open";
        EXPECT_FALSE(ProjectPackageStore::validatePackage(package).isValid);
        // Refusing a damaged document must not rewrite it either, so its bytes are compared after
        // the open, the summary and the validation.
        EXPECT_EQ(readBytes(document), bytes);
    }
    // A version far past any build is newer, not damaged.
    writeBytes(document, pretty(withVersion(current, "formatVersion", Json::parse("18446744073709551615"))));
    // The number is 2^64 - 1, the largest unsigned 64-bit value. Forced into a signed 64-bit
    // integer it would become -1 and be reported as damage instead of as a newer format.
    EXPECT_TRUE(ProjectPackageStore::readProject(package).error().reason.contains(QStringLiteral("newer version")));
    EXPECT_TRUE(ProjectPackageStore::readSummary(package).error().reason.contains(QStringLiteral("newer version")));
}

TEST(DocumentFormatChain, RunsEachStepFromTheStoredVersionInOrder)
{
    // Version 0 called the name "title"; version 1 added a list; version 2 is today's.
    DocumentFormat format;
    format.what = QStringLiteral("test document");
    format.version = 2;
    // The step at index i takes a document from format i to i + 1, so format 2 needs two steps and
    // their order in the list matters.
    format.upgrades = {[](Json tree) -> JsonResult<Json> {
                           tree["name"] = tree["title"];
                           tree.erase("title");
                           return tree;
                       },
                       [](Json tree) -> JsonResult<Json> {
                           // A step refuses a document by returning an error; the chain then stops
                           // and passes the reason on.
                           if (!tree["name"].is_string())
                               return std::unexpected(jsonError(QStringLiteral("no name")));
                           tree["tags"] = Json::array({"moved"});
                           return tree;
                       }};
    struct Case {
        const char* stored;
        const char* expected;
    };
    // A stored 0 or no version runs both steps, 1 runs only the second, and 2 runs none, which is
    // why "C" keeps its empty tags. Running the first step on "B" would copy a missing title over
    // its name as null, and the second would then fail with "no name".
    const Case cases[] = {
        {R"({"title": "A"})", R"({"formatVersion": 2, "name": "A", "tags": ["moved"]})"},
        {R"({"formatVersion": 0, "title": "A"})", R"({"formatVersion": 2, "name": "A", "tags": ["moved"]})"},
        {R"({"formatVersion": 1, "name": "B"})", R"({"formatVersion": 2, "name": "B", "tags": ["moved"]})"},
        {R"({"formatVersion": 2, "name": "C", "tags": []})", R"({"formatVersion": 2, "name": "C", "tags": []})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        auto upgraded = format.upgrade(Json::parse(c.stored));
        ASSERT_TRUE(upgraded) << upgraded.error().description().toStdString();
        // Neither step touches "formatVersion", so the 2 in the expected text is set by upgrade()
        // itself.
        EXPECT_EQ(pretty(*upgraded), pretty(Json::parse(c.expected)));
    }

    // The name is a number here, so the second step fails. The message gives the format that step
    // started from, 1, and the step's own reason.
    auto failed = format.upgrade(Json::parse(R"({"formatVersion": 1, "name": 4})"));
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().kind, DocumentFormatError::Kind::unreadable);
    EXPECT_TRUE(failed.error().description().contains(QStringLiteral("the step from format 1: no name")));

    // Replaces the first step with one that throws. The exception must come back as an ordinary
    // error with its text, not escape from upgrade().
    format.upgrades[0] = [](Json) -> JsonResult<Json> { throw std::runtime_error("thrown"); };
    auto thrown = format.upgrade(Json::parse(R"({"title": "A"})"));
    ASSERT_FALSE(thrown);
    EXPECT_TRUE(thrown.error().description().contains(QStringLiteral("thrown")));

    auto newer = format.upgrade(Json::parse(R"({"formatVersion": 3})"));
    ASSERT_FALSE(newer);
    // A newer document has its own error kind, apart from `unreadable`, so a caller can tell it
    // from damage without searching the message.
    EXPECT_EQ(newer.error().kind, DocumentFormatError::Kind::newer);
    EXPECT_EQ(newer.error().description(),
              QStringLiteral("This test document was saved by a newer version of ORYN (format 3); this version reads "
                             "formats up to 2. It was left as it is."));
}

TEST(DocumentFormatChain, EveryPackageFormatHasAStepPerVersion)
{
    QList<DocumentFormat> formats;
    for (const DocumentFormat* format : PackageFormats::all())
        formats.append(*format);
    // Metadata formats are made for a given file name, so one is added by hand to go through the
    // same checks.
    formats.append(PackageFormats::metadata(QStringLiteral("project-notes.json")));
    for (const DocumentFormat& format : formats) {
        SCOPED_TRACE(format.what.toStdString());
        EXPECT_GE(format.version, 1);
        // Formats count from 0, so reaching version N takes N steps. Raising a version without
        // adding its step fails here.
        EXPECT_EQ(format.upgrades.size(), format.version);
        // An empty object has no version and so starts at format 0 and runs the whole chain. Each
        // step must therefore cope with members that are not there.
        auto fromNothing = format.upgrade(Json::object());
        ASSERT_TRUE(fromNothing) << "the form before versions has a way up";
        // The key comes from the format because it differs between documents, such as "version" in
        // the mixers' file.
        EXPECT_EQ(fromNothing->value(format.versionKey, -1), format.version);
    }
}

} // namespace
} // namespace oryn
