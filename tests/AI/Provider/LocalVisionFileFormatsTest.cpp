// The local vision pipeline's files beside the project file carry a format version:
// each form earlier builds wrote (tests/fixtures/formats/unversioned-vision, as the
// writers produced them before versions were recorded) still reads and is saved in
// the current form; a file a later build wrote is neither read in part nor written
// over, and whatever would have replaced it says why.

#include "AI/Provider/LocalAIPipeline.h"
#include "AI/Provider/LocalVisionLearningStore.h"
#include "AI/Provider/LocalVisionRuntimeStore.h"
#include "AI/Provider/LocalVisionTrainer.h"
#include "Core/Engine/PersistenceFixture.h"
#include "Core/Models/LocalVision/LocalVisionRecordCodec.h"
#include "Core/Models/Project/PackageFormats.h"
#include "Platform/Foundation/JsonCodec.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

#include <nlohmann/json.hpp>

namespace oryn {
namespace {

QString fixture(const QString& name)
{
    // The path lies under the build directory, not the source tree, so the fixtures have to be
    // present there; the first test asserts that what it reads is not empty before it goes on.
    return test::buildDir() + QStringLiteral("/fixtures/formats/unversioned-vision/") + name;
}

/// One file of the pipeline: where it lives, its format, how the editor reads it
/// (as the record's JSON, so that two reads compare) and how it writes it back.
struct VisionFile {
    const char* name;
    // A reference, not a copy: an entry is valid only as long as the format object that
    // PackageFormats returned.
    const DocumentFormat& format;
    /// The record as the editor's reader returns it, as JSON; none when it reads nothing.
    std::function<std::optional<Json>(const QString& path)> read;
    /// Writes what was read back through the editor's writer.
    std::function<std::expected<void, FileError>(const QString& path, const Json& record)> write;
};

// The codec's error is dropped, so a refused, a damaged and an absent file all come back as
// nullopt. The tests tell these apart by the error of the following write and by the files set
// aside.
template <class T>
std::optional<Json> readThroughCodec(const QString& path, const DocumentFormat& format)
{
    auto read = LocalVisionRecordCodec::decodeVersioned<T>(path, format);
    if (!read)
        return std::nullopt;
    return toJson(*read);
}

// A function that returns a value cannot use ASSERT_TRUE, so a failed conversion marks the test as
// failed and the caller goes on with whatever value holds by then.
template <class T>
T recordOf(const Json& tree)
{
    T value{};
    EXPECT_TRUE(fromJson(tree, value));
    return value;
}

// Two kinds of entry: the analysis and the draft use the path they are given, while the stores
// behind the others find their file themselves. Both meet at the same file only because the tests
// plant it in the application folder with no project active.
std::vector<VisionFile> visionFiles()
{
    return {
        {"analysis.json", PackageFormats::analysis(),
         [](const QString& path) { return readThroughCodec<LocalAnalysisSnapshot>(path, PackageFormats::analysis()); },
         [](const QString& path, const Json& record) {
             return LocalAIPipeline::save(recordOf<LocalAnalysisSnapshot>(record), path);
         }},
        {"ai_draft.json", PackageFormats::aiDraft(),
         [](const QString& path) { return readThroughCodec<LocalAIDraftSnapshot>(path, PackageFormats::aiDraft()); },
         [](const QString& path, const Json& record) {
             return LocalAIPipeline::save(recordOf<LocalAIDraftSnapshot>(record), path);
         }},
        {"vision_model.json", PackageFormats::visionModel(),
         [](const QString&) -> std::optional<Json> {
             // The loader has no way to report failure and answers with the defaults, so a result
             // equal to the defaults counts as nothing read. The fixture must therefore differ
             // from them in at least one member, or the first test fails at its read.
             const LocalVisionModelConfig model = LocalAIPipeline::loadModelConfig();
             if (model == LocalVisionModelConfig::defaults())
                 return std::nullopt;
             return toJson(model);
         },
         [](const QString&, const Json& record) {
             return LocalAIPipeline::saveModelConfig(recordOf<LocalVisionModelConfig>(record));
         }},
        {"vision_runtime.json", PackageFormats::visionRuntime(),
         [](const QString&) -> std::optional<Json> {
             const LocalVisionRuntimeConfig runtime = LocalVisionRuntimeStore::loadRuntimeConfig();
             // Same rule as for the model: a default-constructed config means nothing was read, so
             // the fixture has to hold some other value.
             if (runtime == LocalVisionRuntimeConfig{})
                 return std::nullopt;
             return toJson(runtime);
         },
         [](const QString&, const Json& record) {
             return LocalVisionRuntimeStore::saveRuntimeConfig(recordOf<LocalVisionRuntimeConfig>(record));
         }},
        {"vision_benchmark_log.json", PackageFormats::visionBenchmarkLog(),
         [](const QString&) -> std::optional<Json> {
             const LocalVisionBenchmarkLog log = LocalVisionRuntimeStore::loadBenchmarkLog();
             // An empty log stands for nothing read, so the fixture needs at least one record.
             if (log.records.isEmpty())
                 return std::nullopt;
             return toJson(log);
         },
         [](const QString&, const Json& record) {
             return LocalVisionRuntimeStore::saveBenchmarkLog(recordOf<LocalVisionBenchmarkLog>(record));
         }},
        {"vision_learning_dataset.json", PackageFormats::visionLearningDataset(),
         [](const QString&) -> std::optional<Json> {
             const LocalVisionLearningDataset dataset = LocalVisionLearningStore::loadDataset();
             if (dataset.samples.isEmpty())
                 return std::nullopt;
             return toJson(dataset);
         },
         [](const QString& path, const Json& record) -> std::expected<void, FileError> {
             // The store only appends; the sample it adds is taken off again for the comparison.
             auto dataset = recordOf<LocalVisionLearningDataset>(record);
             // first() needs a non-empty list, so the record passed in must hold a sample. Over a
             // newer file the append is refused and its error is returned here, so the direct
             // rewrite further down is not reached.
             if (auto added = LocalVisionLearningStore::appendSampleAndReturnCount(dataset.samples.first(), 2000);
                 !added)
                 return std::unexpected(added.error());
             auto written = LocalVisionRecordCodec::decodeVersioned<LocalVisionLearningDataset>(
                 path, PackageFormats::visionLearningDataset());
             // The codec's error wraps the FileError that this signature asks for, hence the
             // second error.
             if (!written)
                 return std::unexpected(written.error().error);
             // Appends go to the end of the list, so dropping the last sample leaves exactly those
             // the file held before.
             written->samples.removeLast();
             return LocalVisionRecordCodec::writeVersioned(path, toJson(*written),
                                                           PackageFormats::visionLearningDataset());
         }},
    };
}

// Goes through text to get a plain nlohmann::json, whose objects are kept sorted by key and whose
// integers and floats compare by value. value() throws if the tree cannot be encoded, which fails
// the test.
nlohmann::json canonical(const Json& tree)
{
    return nlohmann::json::parse(encodeJson(tree).value().toStdString());
}

class LocalVisionFileFormats : public test::PersistenceTest {
protected:
    /// Without an active project the pipeline's files sit in the application folder.
    QString stateFile(const char* name) const { return appFolder() + u'/' + QString::fromLatin1(name); }

    // Writes raw bytes past the editor's own writers, so a file can carry a version that they
    // would not produce.
    void plant(const char* name, const QByteArray& bytes) { writeFile(stateFile(name), bytes); }

    // A damaged file is kept under its own name plus ".unreadable-" and a suffix. An empty list
    // therefore means that no file was taken for damaged; Hidden makes names with a leading dot
    // count as well.
    QStringList setAside() const
    {
        return QDir(appFolder()).entryList({QStringLiteral("*.unreadable-*")}, QDir::Files | QDir::Hidden);
    }
};

// The files are planted one after another in the same folder and stay there, so later entries run
// beside the saved forms of earlier ones. An ASSERT that fails ends the whole loop, and the trace
// names the file it stopped at.
TEST_F(LocalVisionFileFormats, EachUnversionedFormReadsAndIsSavedInTheCurrentForm)
{
    for (const VisionFile& file : visionFiles()) {
        SCOPED_TRACE(file.name);
        const QByteArray earlier = readFile(fixture(QString::fromLatin1(file.name)));
        ASSERT_FALSE(earlier.isEmpty()) << "the fixture is missing";
        const Json earlierTree = parseJson(earlier).value();
        // If a fixture gained the version key, the test would go through the current form only and
        // still pass, with the earlier form no longer covered.
        ASSERT_FALSE(earlierTree.contains(file.format.versionKey)) << "the fixture is the form before versions";
        plant(file.name, earlier);

        const auto read = file.read(stateFile(file.name));
        ASSERT_TRUE(read) << "the earlier form reads";
        // What the fixture holds reached the record: compared member by member with the
        // file itself, as values (member order and 4 beside 4.0 aside).
        const nlohmann::json record = canonical(*read);
        const nlohmann::json inFile = canonical(earlierTree);
        // Checked in one direction only: the record may hold top-level members the file lacks,
        // such as defaults filled in on reading. Nested values are compared whole, so an extra
        // member inside one of them does fail.
        for (const auto& [key, value] : inFile.items()) {
            ASSERT_TRUE(record.contains(key)) << key;
            EXPECT_EQ(record.at(key), value) << key;
        }

        ASSERT_TRUE(file.write(stateFile(file.name), *read));
        const Json saved = parseJson(readFile(stateFile(file.name))).value();
        // The fallback of -1 turns a missing version key into a failed comparison instead of an
        // exception.
        EXPECT_EQ(saved.value(file.format.versionKey, -1), file.format.version) << "saved with its version";
        const auto reread = file.read(stateFile(file.name));
        ASSERT_TRUE(reread);
        EXPECT_EQ(*reread, *read) << "the saved form reads back as it was";
    }
    EXPECT_TRUE(setAside().isEmpty());
}

// Each file is planted one version ahead, so a format at version 1 is planted as 2. Reading must
// give nothing, saving must fail with the full message, and the bytes must stay the same.
TEST_F(LocalVisionFileFormats, AFileANewerBuildWroteIsNeitherReadNorWrittenOver)
{
    for (const VisionFile& file : visionFiles()) {
        SCOPED_TRACE(file.name);
        Json tree = parseJson(readFile(fixture(QString::fromLatin1(file.name)))).value();
        tree[file.format.versionKey] = file.format.version + 1;
        // A reader that skipped unknown members and then saved would lose this one, and the byte
        // comparison at the end would show it.
        tree["memberOnlyTheNewerBuildKnows"] = "kept";
        const QByteArray newer = encodeJson(tree).value();
        plant(file.name, newer);

        EXPECT_FALSE(file.read(stateFile(file.name))) << "nothing of it is read";
        // What the editor would write in its place: the record the earlier form holds.
        const Json earlier = parseJson(readFile(fixture(QString::fromLatin1(file.name)))).value();
        // The record is one the first test saves without trouble, so a refusal here comes from the
        // file in place and not from the data.
        const auto written = file.write(stateFile(file.name), earlier);
        // Has to be an ASSERT: calling error() on a result that succeeded is undefined behaviour.
        ASSERT_FALSE(written) << "a save over it is refused";
        EXPECT_EQ(written.error().reason,
                  QStringLiteral("This %1 was saved by a newer version of ORYN (format %2); this version reads "
                                 "formats up to %3. It was left as it is.")
                      .arg(file.format.what)
                      .arg(file.format.version + 1)
                      .arg(file.format.version));
        EXPECT_EQ(readFile(stateFile(file.name)), newer) << "left as it is";
    }
    EXPECT_TRUE(setAside().isEmpty()) << "a newer file is not taken for a damaged one";
}

TEST_F(LocalVisionFileFormats, AppendsToANewerLogOrDatasetAreRefusedAndAddNothing)
{
    // Three versions ahead rather than one, so the refusal is shown to cover more than the next
    // version, and the number in the message to be the file's own.
    const auto newer = [](const char* name, const DocumentFormat& format) {
        Json tree = parseJson(readFile(fixture(QString::fromLatin1(name)))).value();
        tree[format.versionKey] = format.version + 3;
        return encodeJson(tree).value();
    };
    const QByteArray log = newer("vision_benchmark_log.json", PackageFormats::visionBenchmarkLog());
    const QByteArray dataset = newer("vision_learning_dataset.json", PackageFormats::visionLearningDataset());
    plant("vision_benchmark_log.json", log);
    plant("vision_learning_dataset.json", dataset);

    const auto appended = LocalVisionRuntimeStore::appendBenchmarkRecord(
        {QStringLiteral("2026-05-01T00:00:00.000Z"), 1, 0, 0, true, 1}, 500);
    ASSERT_FALSE(appended);
    EXPECT_TRUE(appended.error().reason.contains(
        QStringLiteral("(format %1)").arg(PackageFormats::visionBenchmarkLog().version + 3)));
    LocalVisionLearningSample sample;
    sample.createdAtISO8601 = QStringLiteral("2026-05-01T00:00:00.000Z");
    const auto count = LocalVisionLearningStore::appendSampleAndReturnCount(sample, 2000);
    ASSERT_FALSE(count);
    EXPECT_TRUE(count.error().reason.contains(QStringLiteral("newer version of ORYN")));

    // Training reads the dataset too: it says why instead of training on nothing.
    const auto trained = LocalVisionTrainer::trainFromLearningDatasetAndPersist();
    ASSERT_FALSE(trained);
    EXPECT_TRUE(trained.error().reason.contains(QStringLiteral("newer version of ORYN")));
    // No model file was planted, so its absence shows that the refused training run saved nothing.
    EXPECT_FALSE(QFileInfo::exists(stateFile("vision_model.json")));

    EXPECT_EQ(readFile(stateFile("vision_benchmark_log.json")), log);
    EXPECT_EQ(readFile(stateFile("vision_learning_dataset.json")), dataset);
    EXPECT_TRUE(setAside().isEmpty());
}

// A run writes an analysis and a draft as a pair. Only the draft is in place and newer, so the run
// has to find that out before it writes the analysis; otherwise a new analysis would sit beside an
// old draft.
TEST_F(LocalVisionFileFormats, ARunBesideANewerDraftWritesNeitherArtifact)
{
    const QString output = root() + QStringLiteral("/exports/run");
    Json draft = parseJson(readFile(fixture(QStringLiteral("ai_draft.json")))).value();
    draft[PackageFormats::aiDraft().versionKey] = PackageFormats::aiDraft().version + 1;
    const QByteArray newer = encodeJson(draft).value();
    writeFile(output + QStringLiteral("/ai_draft.json"), newer);

    const auto result = LocalAIPipeline::generateArtifacts({}, {}, {}, output, AppPerformanceMode::balanced,
                                                           QDateTime(QDate(2026, 5, 2), QTime(9, 30), Qt::UTC));
    ASSERT_FALSE(result);
    // The inputs are all empty, so a bare failure would prove little; the text ties it to the
    // draft file.
    EXPECT_TRUE(result.error().description().contains(QStringLiteral("AI draft file was saved by a newer version")));
    EXPECT_FALSE(QFileInfo::exists(output + QStringLiteral("/analysis.json"))) << "the pair is not half replaced";
    EXPECT_EQ(readFile(output + QStringLiteral("/ai_draft.json")), newer);
}

} // namespace
} // namespace oryn
