/*
 * Builds group titles and measures the outcome: one test compares baselines, spacing and colours
 * of heading, note and button inside a page, the other renders a lone title into an image and
 * reads its pixels. Both baseline helpers map into the title's coordinates, so their results can
 * be compared directly.
 */
#include "Tandrel/Theme/GroupTitle.hpp"
#include "Tandrel/Theme/ThemePalette.hpp"

#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <algorithm>
#include <gtest/gtest.h>

namespace td {
namespace {

// The name must be that of an existing child label, because a reference cannot stand for "none".
QLabel& label(const QWidget& title, const char* name) {
    auto* found = title.findChild<QLabel*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return *found;
}

/// Where a label's text has its baseline, in the group title's coordinates.
int baseline(const QWidget& title, const QLabel& text) {
    // The text is taken to start right below the label's top margin, so its baseline lies one
    // ascent further down.
    return text.mapTo(&title, QPoint(0, text.contentsMargins().top())).y() +
           QFontMetrics(text.font()).ascent();
}

/// Where a button's centred label has its baseline, in the group title's coordinates.
int baseline(const QWidget& title, const QPushButton& button) {
    const QFontMetrics metrics(button.font());
    const int top = button.mapTo(&title, QPoint(0, 0)).y();
    // Centring leaves (height - ascent - descent) / 2 above the text, and the ascent is added to
    // that. With height 24, ascent 12 and descent 4 this is (24 + 12 - 4) / 2 = 16: 4 above the
    // text plus 12.
    return top + (button.height() + metrics.ascent() - metrics.descent()) / 2;
}

TEST(GroupTitle, HeadingNoteAndAccessoryShareABaseline) {
    QWidget page;
    page.setPalette(paletteFor(Appearance::dark));
    auto* title = new GroupTitle(QStringLiteral("Plug-in updates"));
    QFont noteFont;
    noteFont.setPixelSize(12);
    title->setNote(QStringLiteral("3 available"), noteFont);
    auto* button = new QPushButton(QStringLiteral("Update All"));
    title->setAccessory(button);
    auto* column = new QVBoxLayout(&page);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(title);
    column->addStretch();
    page.resize(600, 200);
    page.show();
    // Positions are read without running the event loop, so the layouts are settled by hand: the
    // page's first, which gives the title its width, then the title's own, which places its
    // children within it.
    column->activate();
    title->layout()->activate();

    EXPECT_EQ(title->property("text").toString(), QStringLiteral("PLUG-IN UPDATES"));
    EXPECT_EQ(title->property("note").toString(), QStringLiteral("3 available"));
    const QLabel& heading = label(*title, "groupTitle-text");
    const QLabel& note = label(*title, "groupTitle-note");
    EXPECT_EQ(baseline(*title, note), baseline(*title, heading));
    EXPECT_NEAR(baseline(*title, *button), baseline(*title, heading), 1);
    // Items on one baseline can differ in their tops, so the space is measured to the highest of
    // the three.
    const int top = std::min({heading.mapTo(title, QPoint(0, heading.contentsMargins().top())).y(),
                              note.mapTo(title, QPoint(0, note.contentsMargins().top())).y(),
                              button->mapTo(title, QPoint(0, 0)).y()});
    EXPECT_EQ(top, 40) << "the space above the row";
    EXPECT_EQ(title->width(), 600);

    // The colours come from the page's dark palette although the title was made without a parent.
    EXPECT_EQ(heading.palette().color(QPalette::WindowText), themeColor(ThemeColor::tdInk, Appearance::dark));
    EXPECT_EQ(note.palette().color(QPalette::WindowText), themeColor(ThemeColor::tdMute, Appearance::dark));
}

TEST(GroupTitle, RuleLiesOverTheBottomEdgeAcrossTheWidth) {
    GroupTitle title(QStringLiteral("Skipped"));
    title.setPalette(paletteFor(Appearance::light));
    title.resize(300, title.sizeHint().height());
    QImage image(title.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    title.render(&image);
    const QRgb ink = themeColor(ThemeColor::tdInk, Appearance::light).rgba();
    const int bottom = image.height() - 1;
    // Both ends and the middle of the 300 pixel width are sampled. Two ink rows with a different
    // colour above them fix the rule's thickness at two pixels.
    for (const int x : {0, 150, 299}) {
        EXPECT_EQ(image.pixel(x, bottom), ink) << x;
        EXPECT_EQ(image.pixel(x, bottom - 1), ink) << x;
        EXPECT_NE(image.pixel(x, bottom - 2), ink) << x;
    }
    // The title is never shown, so isVisible would be false in any case; isVisibleTo tells whether
    // the note itself is hidden.
    EXPECT_EQ(title.findChild<QLabel*>(QStringLiteral("groupTitle-note"))->isVisibleTo(&title), false);
}

} // namespace
} // namespace td
