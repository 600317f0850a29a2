#include "platform/message_box.h"
#include "texts/texts.h"

#include <QApplication>
#include <QTextLayout>
#include <QTextOption>
#include <gtest/gtest.h>

namespace velmor {
namespace {

// The lines a word-wrapped label of the width makes of the text, without the invisible breaks.
QStringList WrappedLines(const QString& text, int width) {
    QTextLayout layout(text, QApplication::font("QLabel"));
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines << text.mid(line.textStart(), line.textLength())
                     .remove(QChar(0x200B))
                     .remove(QChar(0x2060));
    }
    layout.endLayout();
    return lines;
}

// A long path in a box breaks after its separators, at any width of the box, and never between
// the drive and its first separator; what it reads stays the same.
TEST(MessageBoxText, AWindowsPathBreaksAtItsSeparatorsNeverInsideTheDrive) {
    const QString path =
        QStringLiteral("C:\\users\\Joaozinho Silva\\AppData\\Roaming\\Velmor\\Velmor.dat");
    const QString message = QString::fromUtf8(text::score_file::CannotWrite)
                                .arg(path, QString::fromUtf8(text::score_file::InUse));
    const QString shown = WithBreaksInWindowsPaths(message);
    EXPECT_EQ(QString(shown).remove(QChar(0x200B)).remove(QChar(0x2060)), message);
    for (int width = 120; width <= 520; width += 10) {
        SCOPED_TRACE(width);
        const QStringList lines = WrappedLines(shown, width);
        EXPECT_EQ(lines.join(QString()), message);
        for (qsizetype line = 0; line + 1 < lines.size(); ++line) {
            EXPECT_FALSE(lines[line].endsWith(u':')) << lines.join(u'|').toStdString();
            // Within the path, a line ends at a separator or the space of a folder's name.
            if (lines[line + 1].contains(u'\\')) {
                EXPECT_TRUE(lines[line].endsWith(u'\\') || lines[line].endsWith(u' '))
                    << lines.join(u'|').toStdString();
            }
        }
    }
}

// The separators that open a network path or a root stay with the name after them; a text with
// no path is as it was.
TEST(MessageBoxText, ANetworkPathsOpeningAndATextWithoutAPathStayAsTheyAre) {
    EXPECT_EQ(WithBreaksInWindowsPaths(QStringLiteral("em \\\\server\\share e \\Velmor")),
              QStringLiteral("em \\\\server\\") + QChar(0x200B) +
                  QStringLiteral("share e \\Velmor"));
    const QString plain = QString::fromUtf8("Você deve especificar um nome.");
    EXPECT_EQ(WithBreaksInWindowsPaths(plain), plain);
}

} // namespace
} // namespace velmor
