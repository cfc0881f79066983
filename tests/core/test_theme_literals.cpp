/*
 * Keeps literal colours and interface font names out of the client sources. A fixed table of named
 * regular expressions holds the check, and offences() runs each rule over one line and returns the
 * names that match. Two data-driven slots test the table from both sides: some lines must trip a
 * given rule, and lines that use the theme must trip none. A pattern edit that widens or loosens a
 * rule therefore fails there first. The last slot reads every .cpp and .h under the client
 * directory except theme/ and reports each hit with its path, line number and rule names.
 */
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <array>

// Colours and fonts come from client/theme/ alone: no other source file may
// write a colour as a literal ("#RRGGBB", QColor from numbers, a Qt colour
// name, a colour word in a stylesheet) or name one of the interface font
// families. The check reads the sources themselves, so it fails on the line
// that brings a literal back.

namespace {

// One check. The name is what offences() reports and what the data rows put in their rule column,
// so renaming it means renaming those rows too.
struct Rule {
    const char *name;
    QRegularExpression pattern;
};

const std::array<Rule, 6> &rules()
{
    // A function-local static, so the table is built on the first call and shared by every call
    // after it. The hex rule needs a word boundary after the digits, so "#define" does not count:
    // "def" reads as three hex digits, but no boundary falls before the "i". The stylesheet rule
    // refuses a colon that follows another colon, which keeps "Tone::white;" out.
    static const std::array<Rule, 6> list {{
        {"hex colour",
            QRegularExpression(QString::fromLatin1(R"(#(?:[0-9A-Fa-f]{8}|[0-9A-Fa-f]{6}|[0-9A-Fa-f]{3})\b)"))},
        {"QColor from numbers",
            QRegularExpression(
                QString::fromLatin1(R"(QColor(?:\s+\w+)?\s*[({]\s*(?:0x|\d)|fromRgba?\s*\(\s*(?:0x|\d))"))},
        {"qRgb from numbers", QRegularExpression(QString::fromLatin1(R"(\bqRgba?\s*\(\s*(?:0x|\d))"))},
        {"Qt colour name",
            QRegularExpression(QString::fromLatin1(
                R"(\bQt::(?:white|black|red|darkRed|green|darkGreen|blue|darkBlue|cyan|darkCyan|magenta|)"
                R"(darkMagenta|yellow|darkYellow|gray|darkGray|lightGray|transparent|color0|color1)\b)"))},
        {"stylesheet colour",
            QRegularExpression(QString::fromLatin1(
                R"((?<!:):\s*(?:white|black|red|green|blue|gray|grey|yellow|orange)\s*[;}\x22]|\brgba?\(\s*\d)"))},
        {"font family", QRegularExpression(QString::fromLatin1(R"(PF-[BMR]\b)"))},
    }};
    return list;
}

// The rules a line breaks, by name.
QStringList offences(const QString &line)
{
    QStringList found;
    // Every rule is tried rather than stopping at the first hit, so one line can report several
    // names.
    for (const Rule &rule : rules()) {
        if (rule.pattern.match(line).hasMatch())
            found << QString::fromLatin1(rule.name);
    }
    return found;
}

} // namespace

class TestThemeLiterals : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rulesCatchLiterals_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("rule");
        QTest::addRow("hex in a stylesheet") << R"(setStyleSheet(QStringLiteral("color: #F3F7FF;"));)"
                                             << "hex colour";
        QTest::addRow("hex with alpha") << R"(QColor(QStringLiteral("#FF1EBD73")))"
                                        << "hex colour";
        QTest::addRow("short hex") << R"("border: 1px solid #fff;")"
                                   << "hex colour";
        QTest::addRow("QColor of bytes") << "painter.setPen(QColor(0xE8, 0xEE, 0xF9));"
                                         << "QColor from numbers";
        QTest::addRow("QColor of decimals") << "QPen(QColor(255, 255, 255, 0xD0), 1)"
                                            << "QColor from numbers";
        QTest::addRow("named QColor") << "const QColor kRed(0xFF, 0x00, 0x00);"
                                      << "QColor from numbers";
        QTest::addRow("braced QColor") << "const QColor kBand {0xE3, 0xEE, 0xFF};"
                                       << "QColor from numbers";
        QTest::addRow("QColor from an ARGB word") << "QColor::fromRgba(0x8A000000)"
                                                  << "QColor from numbers";
        QTest::addRow("qRgb") << "row[x] = qRgb(12, 34, 56);"
                              << "qRgb from numbers";
        QTest::addRow("white") << "painter.setBrush(Qt::white);"
                               << "Qt colour name";
        QTest::addRow("transparent") << "params.overlayColor = Qt::transparent;"
                                     << "Qt colour name";
        QTest::addRow("black") << "QColor foregroundColor = Qt::black;"
                               << "Qt colour name";
        QTest::addRow("stylesheet word") << R"(QStringLiteral("#setupBanner { background: white; }"))"
                                         << "stylesheet colour";
        QTest::addRow("stylesheet word last") << R"("QPushButton:checked { color: white }")"
                                              << "stylesheet colour";
        QTest::addRow("stylesheet rgba") << R"("background: rgba(0, 0, 0, 40);")"
                                         << "stylesheet colour";
        QTest::addRow("regular family") << R"(appFont(QStringLiteral("PF-R"), 12))"
                                        << "font family";
        QTest::addRow("bold family in a comment") << R"(// in "PF-B" 14)"
                                                  << "font family";
    }

    void rulesCatchLiterals()
    {
        QFETCH(QString, line);
        QFETCH(QString, rule);
        // Only checks that the expected rule is among the matches. Other rules may match the same
        // line as well.
        QVERIFY2(offences(line).contains(rule), qPrintable(line));
    }

    // Each row here must match no rule at all, so these rows guard against a pattern grown too
    // wide.
    void rulesLeaveThemeUseAlone_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addRow("a palette colour") << "painter.setBrush(KitTheme::surface);";
        QTest::addRow("a text style") << "kitText(text, TextStyles::captionMedium.in(KitTheme::blue));";
        QTest::addRow("a stylesheet from the palette")
            << R"(QStringLiteral("color: %1;").arg(cssColor(KitTheme::navUserName)))";
        // An object-name selector starts with "#s". "s" is not a hex digit, so the hex rule cannot
        // start there.
        QTest::addRow("an object-name selector") << R"("#setupBanner { background: %1; }")";
        // "transparent" is not among the stylesheet colour words, so a transparent background
        // stays allowed.
        QTest::addRow("transparent in a stylesheet") << R"("QListWidget { background: transparent; }")";
        QTest::addRow("a colour the service sends") << "HexColor(record.color)";
        QTest::addRow("an alpha set apart") << "middle.setAlpha(40);";
        QTest::addRow("preprocessor lines") << "#include <QColor>  #define X  #endif";
        QTest::addRow("a pen style") << "QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin)";
        // The rgba rule is case-sensitive and wants a digit after the parenthesis. This call has
        // the capital R and passes channel calls, so it breaks neither the rgba rule nor the qRgb
        // rule.
        QTest::addRow("channels of a palette colour") << "qRgba(colour.red(), colour.green(), colour.blue(), a)";
        // The colon before "white" follows another colon, so the stylesheet rule's lookbehind
        // rejects it.
        QTest::addRow("an enumerator named like a colour") << "return Tone::white;";
    }

    void rulesLeaveThemeUseAlone()
    {
        QFETCH(QString, line);
        QCOMPARE(offences(line), QStringList());
    }

    void clientSourcesUseTheTheme()
    {
        // The client source root, given as a string-literal macro.
        const QDir client(QStringLiteral(KORVEL_CLIENT_DIR));
        QVERIFY2(client.exists(), KORVEL_CLIENT_DIR);
        QStringList found;
        int scanned = 0;
        QDirIterator files(
            client.path(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            const QString relative = client.relativeFilePath(path);
            // Only the theme directory may hold literals.
            if (relative.startsWith(QLatin1String("theme/")))
                continue;
            QFile file(path);
            QVERIFY2(file.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(path));
            ++scanned;
            int number = 0;
            // Text mode turns CRLF into '\n' on reading, so this split gives the true lines,
            // numbered from 1. A trailing newline adds one empty piece, and that piece breaks no
            // rule.
            for (const QByteArray &bytes : file.readAll().split('\n')) {
                ++number;
                const QString line = QString::fromUtf8(bytes);
                const QStringList broken = offences(line);
                if (!broken.isEmpty())
                    found << QStringLiteral("%1:%2: %3: %4")
                                 .arg(relative)
                                 .arg(number)
                                 .arg(broken.join(QStringLiteral(", ")), line.trimmed());
            }
        }
        // A wrong source directory must not pass as a clean one.
        QVERIFY2(scanned > 100, qPrintable(QString::number(scanned)));
        // Every offending line is listed in one failure message, not only the first.
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    }
};

// Only regular expressions and files are used here, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestThemeLiterals)
#include "test_theme_literals.moc"
