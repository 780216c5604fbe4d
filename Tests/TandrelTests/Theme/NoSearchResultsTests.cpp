/*
 * Checks the notice through its named child labels: the fonts and the absent hint on one that
 * stands alone, and wrapping, colour and spacing on one laid out in a narrow dark page.
 */
#include "Tandrel/Theme/NoSearchResults.hpp"
#include "Tandrel/Theme/ThemePalette.hpp"

#include <QLabel>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace td {
namespace {

TEST(NoSearchResults, TitleAloneWithoutAHint) {
    const NoSearchResults notice(QStringLiteral("No Results for “xyz”"));
    EXPECT_EQ(notice.findChild<QLabel*>(QStringLiteral("noSearchResults-hint")), nullptr);
    const auto* title = notice.findChild<QLabel*>(QStringLiteral("noSearchResults-title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("No Results for “xyz”"));
    EXPECT_EQ(title->font().pixelSize(), 15);
    EXPECT_EQ(title->font().weight(), QFont::DemiBold);
}

TEST(NoSearchResults, LongTextsWrapToTheirFullHeight) {
    QWidget page;
    page.setPalette(paletteFor(Appearance::dark));
    // Six repeats of 44 characters make 264, far more than fits on one line of a page 240 wide.
    const QString longText = QStringLiteral("Check the spelling or try a shorter search; ").repeated(6);
    auto* notice = new NoSearchResults(longText, longText);
    auto* column = new QVBoxLayout(&page);
    column->addWidget(notice);
    column->addStretch();
    page.resize(240, 900);
    page.show();
    column->activate();

    const auto* title = notice->findChild<QLabel*>(QStringLiteral("noSearchResults-title"));
    const auto* hint = notice->findChild<QLabel*>(QStringLiteral("noSearchResults-hint"));
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(notice->property("hint").toString(), longText);
    EXPECT_EQ(hint->palette().color(QPalette::WindowText), themeColor(ThemeColor::tdInk2, Appearance::dark));
    // The column keeps its default margins, so the expected width is worked out from them and not
    // written as a number.
    EXPECT_EQ(notice->width(), page.width() - page.layout()->contentsMargins().left() -
                                   page.layout()->contentsMargins().right());
    for (const QLabel* label : {title, hint}) {
        // A wrapped label's height depends on its width, so the height needed is asked for at the
        // width it received. The second check, for more than three line heights, rules out a label
        // that never wrapped.
        EXPECT_GE(label->height(), label->heightForWidth(label->width()))
            << label->objectName().toStdString();
        EXPECT_GT(label->height(), 3 * label->fontMetrics().height()) << label->objectName().toStdString();
    }
    EXPECT_EQ(hint->y() - (title->y() + title->height()), 6);
}

} // namespace
} // namespace td
