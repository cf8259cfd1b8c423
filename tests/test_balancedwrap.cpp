// Balanced line breaks for the verdict line: the repair verdicts at 26 pixels in the fallback face
// are a word or two too long for the 356-pixel line, and wrapped plainly leave one word alone.
#include "support/canvas.h"
#include "toolkit/balancedwrap.h"
#include "toolkit/label.h"

#include <QFont>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QTextLayout>

#include <functional>

#include <gtest/gtest.h>

namespace {

// The lines Qt makes of `text` wrapped at word boundaries in `width`.
QStringList lines(const QString& text, const QFont& font, qreal width)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList out;
    // Each line must get its width before the next one is created, since the next starts where
    // this one ends; createLine gives an invalid line once the text is used up. Trimming drops the
    // space at the break, so a line without any space in it is a single word.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        out << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return out;
}

// The families are the labels' own, so widths measured here agree with what a label sets at the
// same pixel size.
QFont verdictFont()
{
    QFont font;
    font.setFamilies(toolkit::TLabel::fontFamilies());
    font.setPixelSize(26);
    return font;
}

TEST(BalancedWrap, TheRepairVerdictsLeaveNoWordAlone)
{
    const QFont font = verdictFont();
    // Where the lines break depends on the advances of the face, so with another face installed in
    // its stead the counts below would mean nothing.
    if (!QFontDatabase::families().contains("Open Sans"))
        GTEST_SKIP() << "the fallback face Open Sans is not installed";
    const QFontMetricsF metrics(font);
    constexpr qreal kLine = 356;
    // Counted over all the verdicts together, not for each: the check after the loop wants three
    // single-word lines in the whole set.
    int aloneBefore = 0;
    for (const char* verdict : {"All drive issues have been fixed", "All gaming issues have been fixed",
                                "All registry issues have been fixed", "Unused RAM has been cleared",
                                "No issues found! You can close the program with peace of mind, for now."}) {
        SCOPED_TRACE(verdict);
        const QString text = QString::fromLatin1(verdict);
        const QStringList plain = lines(text, font, kLine);
        for (const QString& line : plain)
            aloneBefore += line.count(' ') == 0 ? 1 : 0;

        const qreal width = toolkit::balancedWrapWidth(text, metrics, kLine);
        EXPECT_LE(width, kLine);
        const QStringList balanced = lines(text, font, width);
        EXPECT_EQ(balanced.size(), plain.size()) << "as many lines, so the same height";
        // The shortest starts at the full line because no balanced line can be longer, so the
        // first line measured replaces it. If the longest is 250 pixels wide, the shortest must be
        // over 150.
        qreal longest = 0, shortest = kLine;
        for (const QString& line : balanced) {
            EXPECT_GT(line.count(' '), 0) << "a word alone: \"" << line.toStdString() << '"';
            longest = std::max(longest, metrics.horizontalAdvance(line));
            shortest = std::min(shortest, metrics.horizontalAdvance(line));
        }
        EXPECT_GT(shortest, longest * 0.6) << "the lines about equally long";
    }
    EXPECT_GE(aloneBefore, 3) << "plain wrapping leaves words alone (else this test shows nothing)";
}

TEST(BalancedWrap, OneLineAndEmptyTextsKeepTheFullWidth)
{
    const QFontMetricsF metrics(verdictFont());
    // There is nothing to balance in a text of one line, in an empty one or in one without a place
    // to break, so the width passed in must come back exactly.
    for (const char* text : {"We found 27 issues!", "No drive issues found", "", "Unbreakablewordlongerthantheline"})
        EXPECT_EQ(toolkit::balancedWrapWidth(QString::fromLatin1(text), metrics, 356), 356) << text;
}

// A label with balanced lines keeps the height plain wrapping gives it, and sets its lines in the
// balanced width, aligned as the label is, where plain wrapping would leave "fixed" alone.
TEST(BalancedWrap, ALabelSetsItsLinesInTheBalancedWidth)
{
    if (!QFontDatabase::families().contains("Open Sans"))
        GTEST_SKIP() << "the fallback face Open Sans is not installed";
    const QString text = QStringLiteral("All registry issues have been fixed");
    toolkit::TControl root(nullptr, "root");
    root.setSize(400, 200);
    auto* plain = new toolkit::TLabel(&root, "plain");
    auto* balanced = new toolkit::TLabel(&root, "balanced");
    // Both labels get the same font, bounds and text, so setBalancedLines is the one difference
    // between them when the heights are compared.
    for (toolkit::TLabel* label : {plain, balanced}) {
        label->setFontSize(26);
        label->setHorzAlign(Qt::AlignHCenter);
        label->setBounds(22, 20, 356, 10);
        label->setText(text);
    }
    balanced->setBalancedLines(true);
    root.performLayout();
    EXPECT_EQ(balanced->Height(), plain->Height());
    ASSERT_EQ(lines(text, balanced->font(), 356).size(), 2);
    // The plain label lies in the same rectangle, so its lines would be painted into the picture
    // compared below.
    plain->setVisible(false);

    const auto canvas = [](const std::function<void(QPainter&)>& draw) { return drawnCanvas(400, 200, draw); };
    const qreal width = toolkit::balancedWrapWidth(text, QFontMetricsF(balanced->font()), 356);
    // At the full width the balanced picture would be the plain one, and the comparison would
    // prove nothing.
    ASSERT_LT(width, 356);
    const QImage drawn = canvas([&](QPainter& p) { root.paintTree(p); });
    const QImage byQt = canvas([&](QPainter& p) {
        p.setFont(balanced->font());
        p.setPen(QColor::fromRgba(balanced->FontColor()));
        // The narrower rectangle is centred in the label's: a width of 300 leaves 56 pixels, so it
        // starts at 22 + 28 = 50 and ends 28 short of the label's right edge.
        p.drawText(QRectF(22 + (356 - width) / 2, 20, width, balanced->Height()),
                   Qt::TextWordWrap | Qt::AlignVCenter | Qt::AlignHCenter, text);
    });
    EXPECT_TRUE(drawn == byQt);
}

} // namespace
