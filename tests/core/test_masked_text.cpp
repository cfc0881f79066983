/*
 * Tests the MaskedText helpers, which show text as one mask per character while the real text is
 * kept apart. The rows cover counting characters and building masks, moving between character
 * indices and UTF-16 unit positions, and rebuilding the real text from an edit made to the masks.
 * Each slot takes its rows from its _data function and checks them against MaskedText's static
 * functions, with no state shared between rows.
 */
#include "common/masked_text.h"

#include <QTest>

#include <optional>

namespace {

// Builds the expected masked string; one kMask QChar per character, so its size() equals count.
QString masks(int count)
{
    return QString(count, MaskedText::kMask);
}

// Three characters in four UTF-16 units: 'a', a surrogate pair, 'b'. The index and unit rows below
// depend on that layout.
const QString kOutside = QStringLiteral("a\U0001F600b");

} // namespace

class TestMaskedText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void oneMaskForEachCharacter_data();
    void oneMaskForEachCharacter();
    void placesOfCharacters_data();
    void placesOfCharacters();
    void editsOfTheMasks_data();
    void editsOfTheMasks();
};

void TestMaskedText::oneMaskForEachCharacter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("masked");
    QTest::addRow("empty") << QString() << QString();
    QTest::addRow("letters and digits one each") << "secret12" << masks(8);
    QTest::addRow("Chinese characters one each") << "密码" << masks(2);
    QTest::addRow("a character outside the BMP is one") << kOutside << masks(3);
    // A high surrogate with no low one after it is still one character and does not swallow the
    // 'a', so this gives two masks.
    QTest::addRow("a lone surrogate is one") << QString(QChar(0xD83D)) + QLatin1Char('a') << masks(2);
    // No normalization: the letter and the combining mark that follows it are counted apart.
    QTest::addRow("an accent mark is a character of its own") << QStringLiteral("e\u0301") << masks(2);
}

void TestMaskedText::oneMaskForEachCharacter()
{
    QFETCH(QString, text);
    QFETCH(QString, masked);
    QCOMPARE(MaskedText::masksOf(text), masked);
    // The count must agree with the mask string's length, because the edit rows measure positions
    // in masks.
    QCOMPARE(MaskedText::characterCount(text), masked.size());
}

void TestMaskedText::placesOfCharacters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("indexOfUnit");
    QTest::addRow("the start") << kOutside << 0 << 0 << 0;
    // The pair takes units 1 and 2, so index 2 ('b') lands on unit 3, and the end, index 3, on
    // unit 4.
    QTest::addRow("the pair starts after one unit") << kOutside << 1 << 1 << 1;
    QTest::addRow("the character after the pair is two units on") << kOutside << 2 << 3 << 2;
    QTest::addRow("the end") << kOutside << 3 << 4 << 3;
    // Index 9 is clamped to the end: unit 4, which maps back to character 3.
    QTest::addRow("past the end stays at the end") << kOutside << 9 << 4 << 3;
    QTest::addRow("letters are a unit each") << "abc" << 2 << 2 << 2;
}

void TestMaskedText::placesOfCharacters()
{
    QFETCH(QString, text);
    QFETCH(int, index);
    QFETCH(int, unit);
    QFETCH(int, indexOfUnit);
    QCOMPARE(MaskedText::unitOf(text, index), unit);
    // Round trip: characterAt on the returned unit must give the index back, or the clamped index
    // for past-the-end rows.
    QCOMPARE(MaskedText::characterAt(text, unit), indexOfUnit);
}

void TestMaskedText::editsOfTheMasks_data()
{
    QTest::addColumn<QString>("real");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<std::optional<QString>>("result");

    const auto text = [](const char *real) { return std::optional<QString>(QString::fromUtf8(real)); };
    // caret is the position after the edit, counted in masks. The masks before caret minus the
    // inserted characters keep that many real characters from the front, and the masks after caret
    // keep that many from the back. Example from the row after next: 3-2=1 keeps "a", 5-3=2 keeps
    // "ef", giving "aXYef".
    QTest::addRow("typed at the end") << "abc" << masks(4) << 4 << "d" << text("abcd");
    QTest::addRow("typed in the middle") << "abc" << masks(4) << 2 << "X" << text("aXbc");
    QTest::addRow("a paste over a selection") << "abcdef" << masks(5) << 3 << "XY" << text("aXYef");
    QTest::addRow("everything typed over") << "secret12" << masks(1) << 1 << "Z" << text("Z");
    QTest::addRow("Backspace at the end") << "abc" << masks(2) << 2 << QString() << text("ab");
    QTest::addRow("Delete at the start") << "abc" << masks(2) << 0 << QString() << text("bc");
    QTest::addRow("a selection removed") << "abcdef" << masks(3) << 1 << QString() << text("aef");
    QTest::addRow("all before the caret removed") << "abcdef" << masks(2) << 0 << QString() << text("ef");
    // Prefix 1 keeps "a" and suffix 1 keeps "b", so the whole pair goes, not one half.
    QTest::addRow("a character outside the BMP removed whole") << kOutside << masks(2) << 1 << QString() << text("ab");
    // The inserted pair counts as one mask: prefix 2-1=1 keeps "a", suffix 3-2=1 keeps "b".
    QTest::addRow("a character outside the BMP inserted as one mask")
        << "ab" << masks(3) << 2 << QStringLiteral("\U0001F600") << std::optional<QString>(kOutside);
    QTest::addRow("the caret moved, nothing else") << "abc" << masks(3) << 1 << QString() << text("abc");
    // Four masks cannot come from three real characters with nothing inserted, so the edit is
    // refused (nullopt).
    QTest::addRow("masks brought back by no insert are refused")
        << "abc" << masks(4) << 4 << QString() << std::optional<QString>();
    QTest::addRow("anything but masks is refused") << "abc"
                                                   << "abcd" << 4 << "d" << std::optional<QString>();
    // Caret 0 leaves no room for the one inserted character before it.
    QTest::addRow("a caret before what was inserted is refused")
        << "abc" << masks(4) << 0 << "d" << std::optional<QString>();
    QTest::addRow("a caret past the masks is refused")
        << "abc" << masks(2) << 5 << QString() << std::optional<QString>();
}

void TestMaskedText::editsOfTheMasks()
{
    QFETCH(QString, real);
    QFETCH(QString, shown);
    QFETCH(int, caret);
    QFETCH(QString, inserted);
    QFETCH(std::optional<QString>, result);
    QCOMPARE(MaskedText::edited(real, shown, caret, inserted), result);
}

// No application object is created; these helpers need no event loop.
QTEST_APPLESS_MAIN(TestMaskedText)
#include "test_masked_text.moc"
