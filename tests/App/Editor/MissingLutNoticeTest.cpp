#include "App/Editor/MissingLutNotice.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "SessionFixture.h"

#include <gtest/gtest.h>

using namespace oryn;
using namespace Qt::StringLiterals;

namespace {

class MissingLutNoticeTest : public test::SessionTest { };

Project withGrade(Project p, const QString& lutId, const QString& lutName)
{
    Effect grade;
    grade.id = u"color_grade_1"_s;
    grade.type = EffectTypeName::colorGrade;
    grade.parameters = {{u"lutID"_s, CodableValue(lutId)}, {u"lutName"_s, CodableValue(lutName)}};
    p.timelines.first().primaryStoryline.first().editDetails().effects = {grade};
    return p;
}

} // namespace

TEST_F(MissingLutNoticeTest, OpeningAProjectWhoseLutIsGoneSaysSoEachTime)
{
    writePackage(withGrade(filmProject(), u"vanished_look_7"_s, u"Vanished Look"_s));
    openSession();
    const QString expected = u"LUT missing: Vanished Look. Clips that use it are drawn without it."_s;
    EXPECT_EQ(statusText(), expected);
    EXPECT_EQ(m_session->workspaceStatus()->tone, WorkspaceActionTone::warning);

    m_session.reset();
    openSession();
    EXPECT_EQ(statusText(), expected);
}

TEST_F(MissingLutNoticeTest, AProjectWithoutLutsOpensWithoutTheNotice)
{
    writePackage(withGrade(filmProject(), u"lut_none"_s, u"None"_s));
    openSession();
    EXPECT_FALSE(statusText().startsWith(u"LUT"_s)) << statusText().toStdString();
}

TEST(MissingLutNoticeText, ListsThreeNamesThenCounts)
{
    EXPECT_EQ(MissingLutNotice::message({}), QString());
    EXPECT_EQ(MissingLutNotice::message({u"A"_s, u"B"_s}),
              u"LUTs missing: A, B. Clips that use them are drawn without them."_s);
    EXPECT_EQ(MissingLutNotice::message({u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s}),
              u"LUTs missing: A, B, C and 2 more. Clips that use them are drawn without them."_s);
}
