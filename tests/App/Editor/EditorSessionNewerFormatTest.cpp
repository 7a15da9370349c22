// A package a newer build saved opens empty in this one, says why, and is left as
// it was: nothing of the newer document is read in part and saved back.

#include "App/Editor/SessionFixture.h"
#include "Core/Models/Project/PackageFormats.h"

#include "Platform/Foundation/JsonCodec.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace oryn::test {
namespace {

class EditorSessionNewerFormat : public SessionTest { };

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(EditorSessionNewerFormat, ANewerDocumentOpensEmptySaysWhyAndIsNotWrittenOver)
{
    writePackage(filmProject());
    Json tree = *parseJson(bytesOf(documentPath()));
    const int next = PackageFormats::document().version + 1;
    tree["formatVersion"] = next;
    tree["timelinesOfALaterBuild"] = Json::array({"kept"});
    const QByteArray newer = *encodeJson(tree, JsonStyle::prettySorted());
    {
        QFile file(documentPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(newer);
    }

    EditorSession& session = openSession();
    EXPECT_FALSE(session.store().project());
    EXPECT_TRUE(statusText().startsWith(u"Could not open the project: ")) << statusText().toStdString();
    EXPECT_TRUE(statusText().contains(QStringLiteral("saved by a newer version of ORYN (format %1)").arg(next)))
        << statusText().toStdString();
    EXPECT_EQ(session.workspaceStatus()->tone, WorkspaceActionTone::blocked);

    session.close();
    session.waitForBackgroundWork();
    EXPECT_EQ(bytesOf(documentPath()), newer) << "closing the window leaves the document as the newer build saved it";
}

} // namespace
} // namespace oryn::test
