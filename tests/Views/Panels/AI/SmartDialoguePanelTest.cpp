#include "Views/Panels/AI/MediaSearchPanelFixture.h"
#include "Views/Panels/AI/SearchKit/PaintedRowList.h"
#include "Views/Panels/AI/SmartDialogue/ORYNSmartDialoguePanel.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace oryn::test {
namespace {

class SmartDialoguePanel : public MediaSearchPanelTest {
protected:
    static QList<TranscriptWord> transcript()
    {
        const QStringList texts{QStringLiteral("Um,"),    QStringLiteral("so"),          QStringLiteral("the"),
                                QStringLiteral("ocean"),  QStringLiteral("was"),         QStringLiteral("LIKE"),
                                QStringLiteral("really"), QStringLiteral("calm"),        QStringLiteral("you"),
                                QStringLiteral("know"),   QStringLiteral("like-minded"), QStringLiteral("you're"),
                                QStringLiteral("right"),  QStringLiteral("Actually."),   QStringLiteral("we"),
                                QStringLiteral("stayed")};
        QList<TranscriptWord> words;
        for (int i = 0; i < texts.size(); ++i) {
            TranscriptWord w;
            w.id = QStringLiteral("w%1").arg(i);
            w.word = texts.at(i);
            // A pause of 3 s before "we" starts a second segment.
            w.startFrame = i * 15 + (i >= 14 ? 90 : 0);
            w.endFrame = w.startFrame + 12;
            words.append(w);
        }
        return words;
    }
    void tapWord(ORYNSmartDialoguePanel& panel, const QString& id)
    {
        PaintedRowList* list = panel.transcript();
        for (int i = 0; i < list->rowCount(); ++i) {
            const QRect r = list->rowRect(i);
            for (const auto& [chip, word] : panel.chipRects(i, QRectF(QPointF(0, 0), QSizeF(r.size())))) {
                if (transcript().at(word).id == id) {
                    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.topLeft() + chip.center().toPoint());
                    return;
                }
            }
        }
        FAIL() << "no chip for " << id.toStdString();
    }
};

TEST_F(SmartDialoguePanel, FillersAreStruckOnShowTapsToggleAndCommitHandsThemOver)
{
    QList<QList<TranscriptWord>> commits;
    int closes = 0;
    ORYNSmartDialoguePanel panel(
        transcript(), 30, [&](const QList<TranscriptWord>& w) { commits.append(w); }, [&] { ++closes; });
    panel.resize(720, 560);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    // Um, LIKE, you, know and Actually. are struck; like-minded and you're are not.
    EXPECT_EQ(panel.struckIDs(),
              (QSet<QString>{QStringLiteral("w0"), QStringLiteral("w5"), QStringLiteral("w8"), QStringLiteral("w9"),
                             QStringLiteral("w13")}));
    EXPECT_EQ(panel.findChild<QLabel*>(QStringLiteral("dialogueStatus"))->text(),
              QStringLiteral("5 strikethroughs \u00b7 saves 00:02"));
    EXPECT_EQ(panel.transcript()->rowCount(), 3) << "rows of 12 and 2, then the segment after the pause";

    tapWord(panel, QStringLiteral("w5"));
    EXPECT_FALSE(panel.struckIDs().contains(QStringLiteral("w5")));
    tapWord(panel, QStringLiteral("w7"));
    EXPECT_TRUE(panel.struckIDs().contains(QStringLiteral("w7")));
    panel.findChild<QPushButton*>(QStringLiteral("highlightQuote"))->click();
    EXPECT_EQ(panel.findChild<QPushButton*>(QStringLiteral("highlightQuote"))->text(),
              QStringLiteral("Remove highlight"));
    tapWord(panel, QStringLiteral("w3")); // a highlighted word that is then struck loses its purple
    render(&panel, QStringLiteral("smart-dialogue"));

    const QSet<QString> highlighted = panel.highlightedIDs();
    panel.findChild<QPushButton*>(QStringLiteral("commitCuts"))->click();
    ASSERT_EQ(commits.size(), 1);
    QStringList ids;
    for (const TranscriptWord& w : commits.first())
        ids.append(w.id);
    EXPECT_EQ(ids,
              (QStringList{QStringLiteral("w0"), QStringLiteral("w3"), QStringLiteral("w7"), QStringLiteral("w8"),
                           QStringLiteral("w9"), QStringLiteral("w13")}));
    EXPECT_EQ(panel.findChild<QLabel*>(QStringLiteral("dialogueStatus"))->text(),
              QStringLiteral("tap words to strike them"));
    EXPECT_FALSE(panel.findChild<QPushButton*>(QStringLiteral("commitCuts"))->isEnabled());
    EXPECT_EQ(panel.highlightedIDs(), highlighted);
    EXPECT_EQ(closes, 0);
}

TEST_F(SmartDialoguePanel, AnEmptyTranscriptAndAMillionWords)
{
    ORYNSmartDialoguePanel empty({}, 30, {}, {});
    empty.resize(720, 560);
    empty.show();
    EXPECT_FALSE(empty.findChild<QPushButton*>(QStringLiteral("commitCuts"))->isEnabled());
    empty.findChild<QPushButton*>(QStringLiteral("highlightQuote"))->click();
    EXPECT_EQ(empty.findChild<QPushButton*>(QStringLiteral("highlightQuote"))->text(),
              QStringLiteral("Highlight quote"));

    QList<TranscriptWord> many;
    many.reserve(1000000);
    for (qint64 i = 0; i < 1000000; ++i)
        many.append(TranscriptWord{QString::number(i), QStringLiteral("word"), i * 10, i * 10 + 8, 1, {}, false});
    ORYNSmartDialoguePanel big(std::move(many), 30, {}, {});
    big.resize(720, 560);
    big.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&big));
    EXPECT_EQ(big.transcript()->rowCount(), (1000000 + 11) / 12);
}

} // namespace
} // namespace oryn::test
