/*
 * Tests the animated line background and the panel that centres a card over it. The background
 * takes its time from a clock function, which the fixture replaces with a variable, so a test sets
 * a moment, calls tick() and compares the phase or the painted image. Other tests send pointer
 * events, follow the timer through visibility changes, and measure the panel's card at several
 * widths.
 */
#include "Tandrel/Relief/ReliefBackground.hpp"
#include "Tandrel/Relief/ReliefPanel.hpp"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <chrono>
#include <gtest/gtest.h>
#include <numbers>

namespace td {
namespace {

using namespace std::chrono;
using Time = ReliefBackground::Time;

/// The date `seconds` after 2001-01-01 00:00:00 UTC.
Time sinceReferenceDate(double seconds) {
    // Whole days give the start, and the seconds are cast to the system clock's ticks; negative
    // seconds give an earlier date.
    return sys_days{year{2001} / January / 1} +
           duration_cast<system_clock::duration>(duration<double>(seconds));
}

/// A background of 240 × 160 whose clock reads `now`.
class ReliefBackgroundTest : public ::testing::Test {
protected:
    QImage painted() {
        QImage image(background.size(), QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined pixels, so without this fill two equal paintings could
        // compare as different.
        image.fill(Qt::transparent);
        background.render(&image);
        return image;
    }

    QImage paintedAt(double seconds) {
        now = sinceReferenceDate(seconds);
        // Changing the clock is not enough: the tick makes the background take up the new time
        // before it is painted.
        background.tick();
        return painted();
    }

    void hover(QPointF position) {
        QMouseEvent move(QEvent::MouseMove, position, background.mapToGlobal(position), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        // Sent directly to the widget, so the event is handled before this returns and no real
        // pointer is needed.
        QApplication::sendEvent(&background, &move);
    }

    // Declared before the background, whose clock reads it through the captured pointer.
    Time now = sinceReferenceDate(0);
    ReliefBackground background{2.2, nullptr, [this] { return now; }};

    void SetUp() override { background.resize(240, 160); }
};

TEST_F(ReliefBackgroundTest, ReduceMotionStandsStill) {
    background.setReduceMotion(true);
    const QImage first = paintedAt(10);
    EXPECT_EQ(paintedAt(16), first);
    EXPECT_EQ(background.phase(), 0);

    background.setReduceMotion(false);
    // The same two moments as above, so motion is the one thing that differs.
    EXPECT_NE(paintedAt(10), paintedAt(16)) << "the lines drift without Reduce Motion";
}

// The expected values follow 0.35 · sin(t / 4), with a period of 8π, about 25 seconds. At t = 2π
// the sine is 1, which gives 0.35; at 6π it is -1; at t = -2 it is sin(-0.5), about -0.479, which
// gives -0.1678.
TEST_F(ReliefBackgroundTest, PhaseFollowsTheDrift) {
    const struct {
        const char* name;
        double seconds;
        double phase;
    } cases[] = {
        {"the reference date", 0, 0},
        {"a quarter period", 2 * std::numbers::pi, 0.35},
        {"three quarters", 6 * std::numbers::pi, -0.35},
        {"before the reference date", -2, -0.16779893851147104},
        {"2025-01-01", 757'382'400, 0.327561220948912},
    };
    for (const auto& c : cases) {
        now = sinceReferenceDate(c.seconds);
        background.tick();
        EXPECT_NEAR(background.phase(), c.phase, 1e-9) << c.name;
        EXPECT_EQ(ReliefBackground::phaseAt(now, true), 0) << c.name;
    }
}

TEST_F(ReliefBackgroundTest, TheTimerRunsOnlyWhileVisibleWithoutReduceMotion) {
    QWidget window;
    background.setParent(&window);
    EXPECT_FALSE(background.isAnimating()) << "never shown";
    window.show();
    EXPECT_TRUE(background.isAnimating()) << "shown";
    background.setReduceMotion(true);
    EXPECT_FALSE(background.isAnimating()) << "Reduce Motion";
    background.setReduceMotion(false);
    EXPECT_TRUE(background.isAnimating()) << "Reduce Motion off again";
    background.hide();
    EXPECT_FALSE(background.isAnimating()) << "hidden";
    background.show();
    // The background itself is not hidden this time; it stops being visible because its window
    // does.
    window.hide();
    EXPECT_FALSE(background.isAnimating()) << "window hidden";
    // A QWidget deletes its children, and the background is a member of the fixture, so it must
    // leave the window before the window is destroyed. The checks above are EXPECTs, so a failure
    // still reaches this line.
    background.setParent(nullptr);
}

TEST_F(ReliefBackgroundTest, HoverRaisesTheLinesUnderThePointerAlsoWhenStill) {
    // Standing still keeps the phase at 0, so a difference between the images can come from the
    // pointer alone.
    background.setReduceMotion(true);
    const QImage plain = paintedAt(10);
    hover({120, 80});
    EXPECT_EQ(background.cursor(), (ReliefPoint{120, 80}));
    EXPECT_NE(painted(), plain);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&background, &leave);
    EXPECT_EQ(background.cursor(), std::nullopt);
    EXPECT_EQ(painted(), plain);
}

TEST_F(ReliefBackgroundTest, HiddenFromAccessibility) {
    QAccessibleInterface* const accessible = QAccessible::queryAccessibleInterface(&background);
    ASSERT_NE(accessible, nullptr);
    EXPECT_TRUE(accessible->state().invisible);
}

TEST(ReliefPanel, CentresACardOfAtMost420OverTheBackground) {
    const struct {
        int width;
        // Wide panels stop the card at 420, also when just one pixel wider; a panel of 300 gives
        // the card its whole width.
        int cardWidth;
    } cases[] = {{800, 420}, {421, 420}, {300, 300}};
    for (const auto& c : cases) {
        ReliefPanel panel(3.4);
        // The panel takes the label into its widget tree and deletes it with the rest, so the test
        // does not.
        auto* const label =
            new QLabel(QStringLiteral("Nothing has happened yet.\nMoves will be listed here."));
        panel.addContent(label);
        panel.resize(c.width, 500);
        panel.show();

        const QRect card = panel.card().geometry();
        EXPECT_EQ(panel.background().geometry(), panel.rect()) << c.width;
        EXPECT_EQ(card.width(), c.cardWidth) << c.width;
        // Integer centres may differ by one: in a panel of 421 the centre is 210, while a card of
        // 420 placed at 0 has its centre at 209.
        EXPECT_LE(std::abs(card.center().x() - panel.rect().center().x()), 1) << c.width;
        EXPECT_LE(std::abs(card.center().y() - panel.rect().center().y()), 1) << c.width;
        EXPECT_EQ(panel.childAt(card.center()), label) << "the card lies in front, " << c.width;
        EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter) << c.width;
        EXPECT_EQ(label->y(), 26) << c.width;
        // The card is as high as its content plus a margin of 26 above and 26 below.
        EXPECT_EQ(card.height(), label->height() + 2 * 26) << c.width;
        // A lower bound, because a label narrower than the card may sit further in than the margin
        // of 34.
        EXPECT_GE(label->x(), 34) << c.width;
    }
}

} // namespace
} // namespace td
