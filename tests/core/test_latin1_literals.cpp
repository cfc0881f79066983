// A QLatin1String (or QLatin1Char) literal reads its bytes as Latin-1, so a
// literal holding UTF-8 text (Chinese labels, "￥") becomes other characters
// and never equals the text it spells. Such literals are written with
// QStringLiteral or u"..." instead; this test keeps them from coming back
// anywhere in the sources.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QRegularExpression>
#include <QTest>

namespace {

// The literals of `source` that a Latin-1 wrapper reads and that hold a
// non-ASCII byte, each as "line: literal".
QStringList nonAsciiLatin1Literals(const QByteArray &source)
{
    static const QRegularExpression wrapped(QStringLiteral(
        "(QLatin1String(?:View)?|QLatin1Char)\\s*\\(\\s*(\"(?:[^\"\\\\\\n]|\\\\.)*\"|'(?:[^'\\\\\\n]|\\\\.)*')"));
    QStringList found;
    // Matched over the bytes taken one to one as characters, so that every
    // byte past 0x7F shows as a character past U+007F.
    const QString text = QString::fromLatin1(source);
    for (auto it = wrapped.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString literal = match.captured(2);
        const bool ascii = std::all_of(literal.cbegin(), literal.cend(), [](QChar c) { return c.unicode() < 0x80; });
        if (!ascii) {
            const int line = int(text.left(match.capturedStart()).count(QLatin1Char('\n'))) + 1;
            found << QStringLiteral("%1: %2").arg(line).arg(QString::fromUtf8(literal.toLatin1()));
        }
    }
    return found;
}

QString repositoryRoot()
{
    return QDir::cleanPath(QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../.."));
}

} // namespace

class TestLatin1Literals : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void detector_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<int>("found");
        QTest::addRow("ascii text") << QByteArray("x == QLatin1String(\"PF-B\")") << 0;
        QTest::addRow("chinese text") << QByteArray("x == QLatin1String(\"\xE5\xA7\x93\xE5\x90\x8D\")") << 1;
        QTest::addRow("view with spaces") << QByteArray("QLatin1StringView ( \"\xEF\xBF\xA5\" )") << 1;
        QTest::addRow("escaped quote before text") << QByteArray("QLatin1String(\"a\\\"\xE5\x90\x8D\")") << 1;
        QTest::addRow("char") << QByteArray("QLatin1Char('\xC2\xA5')") << 1;
        QTest::addRow("utf-8 literal of QStringLiteral") << QByteArray("QStringLiteral(\"\xE5\xA7\x93\")") << 0;
        QTest::addRow("u literal") << QByteArray("u\"\xE5\xA7\x93\"") << 0;
        QTest::addRow("two on a line") << QByteArray("QLatin1String(\"a\") + QLatin1String(\"\xE5\xA7\x93\")") << 1;
    }
    void detector()
    {
        QFETCH(QByteArray, source);
        QFETCH(int, found);
        QCOMPARE(nonAsciiLatin1Literals(source).size(), found);
    }

    void noneInTheSources()
    {
        const QString root = repositoryRoot();
        QStringList offenders;
        int files = 0;
        for (const char *folder : {"client", "service", "tests", "fuzz", "benchmarks", "assets/src"}) {
            QDirIterator it(root + QLatin1Char('/') + QLatin1String(folder),
                {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                // This file spells such literals on purpose, as the detector's cases.
                if (QFileInfo(path).fileName() == QLatin1String("test_latin1_literals.cpp"))
                    continue;
                QFile file(path);
                QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
                ++files;
                for (const QString &hit : nonAsciiLatin1Literals(file.readAll()))
                    offenders << QDir(root).relativeFilePath(path) + QLatin1Char(':') + hit;
            }
        }
        QVERIFY2(files > 100, qPrintable(QStringLiteral("only %1 source files found under %2").arg(files).arg(root)));
        QVERIFY2(offenders.isEmpty(), qPrintable(offenders.join(QLatin1Char('\n'))));
    }
};

QTEST_APPLESS_MAIN(TestLatin1Literals)
#include "test_latin1_literals.moc"
