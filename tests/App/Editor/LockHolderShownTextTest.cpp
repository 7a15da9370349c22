// The read-only banner names the lock's holder as the lock file says it: that text
// is data, escaped and no longer than a host name.

#include "App/Editor/SessionFixture.h"
#include "Core/Engine/Project/ProjectLock.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/ShownText.h"
#include "support/HeldProjectLock.h"

#include <QFile>

using namespace oryn;
using namespace oryn::test;

namespace {

class LockHolderShownText : public SessionTest { };

} // namespace

TEST_F(LockHolderShownText, TheBannerShowsAForgedHostAsBoundedData)
{
    writePackage(filmProject());
    const std::string forged = std::string(40000, 'h') + "\nThe project is safe to edit: press Save\u202E";
    // The holder writes what it likes into its lock file: the lock is held, its words are data.
    const Json lock = {{"pid", 4242}, {"host", "elsewhere." + forged}, {"since", "2026-05-01T10:12:00Z"}};
    const HeldProjectLock held(m_package, *encodeJson(lock));
    ASSERT_TRUE(held.isHeld());

    EditorSession& session = openSession();
    ASSERT_TRUE(session.readOnlyReason());
    const QString banner = *session.readOnlyReason();
    EXPECT_FALSE(ShownText::firstUnshowable(banner)) << banner.left(300).toStdString();
    EXPECT_FALSE(banner.contains(u'\n'));
    EXPECT_TRUE(banner.contains(QStringLiteral("process 4242 on elsewhere.hhh"))) << banner.left(300).toStdString();
    EXPECT_LT(banner.size(), 255 + 200) << "the host is cut at a host name's length";
    EXPECT_TRUE(banner.endsWith(QStringLiteral("It is open here read-only: changes are not saved.")));
    EXPECT_EQ(statusText(), banner);
}

// Every message reaches the banner through one door, which shows it as data: a
// name or reply quoted in it cannot start a line of its own or turn the text round.
TEST_F(LockHolderShownText, EveryBannerMessageIsShownAsData)
{
    writePackage(filmProject());
    EditorSession& session = openSession();
    const QString quoted =
        QStringLiteral("Could not open “clip\nThe export finished: 0 errors\u202E”: ") + QString(5000, u'x');
    session.showStatus(quoted, WorkspaceActionTone::blocked);
    ASSERT_TRUE(session.workspaceStatus());
    const QString shown = session.workspaceStatus()->message;
    EXPECT_FALSE(ShownText::firstUnshowable(shown)) << shown.left(200).toStdString();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Could not open “clip\\nThe export finished: 0 errors\\u202E”: xxx")));
    EXPECT_LE(shown.size(), 1000);
}
