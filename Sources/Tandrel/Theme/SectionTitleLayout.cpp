#include "Tandrel/Theme/SectionTitleLayout.hpp"

#include <QFontMetricsF>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <vector>

namespace td {

namespace {

/// The lines' spacing at 52 px; a smaller title draws its lines closer by the same proportion.
constexpr qreal lineSpacingAdjustment = -6;
/// The width laid out against when the title has no width yet.
constexpr qreal unlimitedWidth = 1e6;

struct LineSpan {
    int start = 0;
    int length = 0;
    qreal width = 0;
};

QString shownText(const QString& text) {
    QString shown = text.toUpper();
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return shown;
}

QFont sized(const QFont& face, int pixelSize) {
    QFont font = face;
    font.setPixelSize(pixelSize);
    return font;
}

QString lineText(const QString& text, const LineSpan& line) {
    QString part = text.mid(line.start, line.length);
    while (!part.isEmpty() && (part.back().isSpace() || part.back() == QChar::LineSeparator)) {
        part.chop(1);
    }
    return part;
}

/// The lines of `text` wrapped within `width`, each with the width of its text (a word too long
/// for a line overflows it under word wrapping).
std::vector<LineSpan> wrapped(const QString& text, const QFont& font, qreal width,
                              QTextOption::WrapMode mode) {
    const QFontMetricsF metrics(font);
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(mode);
    layout.setTextOption(option);
    std::vector<LineSpan> lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        LineSpan span{line.textStart(), line.textLength(), 0};
        span.width = metrics.horizontalAdvance(lineText(text, span));
        lines.push_back(span);
    }
    layout.endLayout();
    return lines;
}

bool fitsWithin(const std::vector<LineSpan>& lines, qreal width) {
    return std::ssize(lines) <= sectionTitleMaximumLines &&
           std::all_of(lines.begin(), lines.end(),
                       [width](const LineSpan& line) { return line.width <= width; });
}

SectionTitleLayout measured(const QFont& font, int pixelSize, QStringList lines, bool truncated) {
    const QFontMetricsF metrics(font);
    const qreal spacing = lineSpacingAdjustment * pixelSize / sectionTitlePixelSize;
    SectionTitleLayout layout;
    layout.pixelSize = pixelSize;
    layout.truncated = truncated;
    layout.lineAdvance = metrics.lineSpacing() + spacing;
    layout.ascent = metrics.ascent();
    const auto count = static_cast<qreal>(lines.size());
    layout.height = lines.isEmpty() ? 0 : count * metrics.lineSpacing() + (count - 1) * spacing;
    layout.lines = std::move(lines);
    return layout;
}

SectionTitleLayout fitted(const QString& text, const QFont& font, int pixelSize,
                          const std::vector<LineSpan>& lines) {
    QStringList shown;
    for (const LineSpan& line : lines) {
        shown.push_back(lineText(text, line));
    }
    return measured(font, pixelSize, std::move(shown), false);
}

/// The title at the smallest size: the first line as wrapped, the rest of the text elided into
/// the second.
SectionTitleLayout truncatedTitle(const QString& text, const QFont& face, qreal width) {
    const int pixelSize = sectionTitleSmallestPixelSize;
    const QFont font = sized(face, pixelSize);
    const std::vector<LineSpan> lines = wrapped(text, font, width, QTextOption::WrapAtWordBoundaryOrAnywhere);
    if (std::ssize(lines) <= sectionTitleMaximumLines) {
        return fitted(text, font, pixelSize, lines);
    }
    // The rest of the text on one line, its line breaks made spaces.
    const QString rest = text.mid(lines[1].start).simplified();
    const QString last = QFontMetricsF(font).elidedText(rest, Qt::ElideRight, width);
    return measured(font, pixelSize, {lineText(text, lines[0]), last}, true);
}

} // namespace

SectionTitleLayout fitSectionTitle(const QString& text, qreal width, const QFont& face) {
    const QString shown = shownText(text);
    const qreal available = width > 0 ? width : unlimitedWidth;
    const auto attempt = [&](int pixelSize) {
        return wrapped(shown, sized(face, pixelSize), available, QTextOption::WordWrap);
    };
    const std::vector<LineSpan> lines = attempt(sectionTitlePixelSize);
    if (fitsWithin(lines, available)) {
        return fitted(shown, sized(face, sectionTitlePixelSize), sectionTitlePixelSize, lines);
    }
    // The largest size that fits, searched between the smallest size and the one that failed.
    int fits = sectionTitleSmallestPixelSize - 1;
    std::vector<LineSpan> fitting;
    int fails = sectionTitlePixelSize;
    while (fails - fits > 1) {
        const int middle = (fits + fails) / 2;
        std::vector<LineSpan> candidate = attempt(middle);
        if (fitsWithin(candidate, available)) {
            fits = middle;
            fitting = std::move(candidate);
        } else {
            fails = middle;
        }
    }
    if (fits >= sectionTitleSmallestPixelSize) {
        return fitted(shown, sized(face, fits), fits, fitting);
    }
    return truncatedTitle(shown, face, available);
}

qreal naturalSectionTitleWidth(const QString& text, const QFont& face) {
    const std::vector<LineSpan> lines =
        wrapped(shownText(text), sized(face, sectionTitlePixelSize), unlimitedWidth, QTextOption::NoWrap);
    qreal widest = 0;
    for (const LineSpan& line : lines) {
        widest = std::max(widest, line.width);
    }
    return widest;
}

} // namespace td
