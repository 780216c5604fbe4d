#pragma once
// How a page title fits its width: upper-cased, at most two lines at 52 px drawn 6 px closer than
// the font's line spacing, shrinking down to half that size before the last line is elided.

#include <QFont>
#include <QString>
#include <QStringList>

namespace td {

struct SectionTitleLayout {
    /// The pixel size of the title font the lines are drawn at.
    int pixelSize = 0;
    /// The lines as drawn, the last one elided when the title did not fit.
    QStringList lines;
    bool truncated = false;
    /// The distance from one line's top to the next one's.
    qreal lineAdvance = 0;
    qreal ascent = 0;
    /// The height of all the lines.
    qreal height = 0;
};

inline constexpr int sectionTitlePixelSize = 52;
inline constexpr int sectionTitleSmallestPixelSize = 26;
inline constexpr int sectionTitleMaximumLines = 2;

/// The layout of `text` in `face` (the title font at any size) within `width`: the largest pixel
/// size from 52 down to 26 at which the upper-cased text wraps at word boundaries into at most
/// two lines no wider than `width`; when none does, 26 px with the second line elided (a word too
/// long for a line then breaks anywhere). A width of zero or less leaves the text unwrapped.
SectionTitleLayout fitSectionTitle(const QString& text, qreal width, const QFont& face);

/// The width of the upper-cased text on one line at 52 px (line breaks in the text respected).
qreal naturalSectionTitleWidth(const QString& text, const QFont& face);

} // namespace td
