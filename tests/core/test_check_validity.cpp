/*
 * Data-driven Qt tests pin the input rules: which texts count as mobile numbers and email
 * addresses, what whitespace removal drops, what the letters-and-digits filter keeps, the MD5 hex
 * digests, and how captcha codes are drawn. Each *_data slot builds a table that QTest runs
 * through the slot of the same name, one row at a time. The captcha tests install a scripted
 * RandomSource so each draw, and the bound it was asked with, can be checked. cleanup clears the
 * scripted source after each test, so the last test, which installs none, draws from the source in
 * normal use.
 */
#include "common/random_source.h"
#include "tools/check_validity.h"
#include "tools/code_utils.h"
#include "tools/input_formatters.h"

#include <QTest>

class TestCheckValidity : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QTest calls this after every test function and every data row. Without it, the counter
    // lambda of captchaCodeUsesOnlyTheAlphabet, which captures a local by reference, would stay
    // installed after that local is gone.
    void cleanup() { RandomSource::setForTesting({}); }

    // The rows trace the accepted prefixes case by case: 13 (tried at 130 and 138), 145 and 147,
    // 150/153/155/159, 166 only among 16x, 170 and 178 but not 179, 180 and 189, and 198 and 199
    // but not 190 or 197. No 12x is accepted. The text must also be exactly eleven ASCII digits
    // and nothing else.
    void phoneNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::addRow("138 eleven digits") << "13812345678" << true;
        QTest::addRow("130 lowest of 13x") << "13000000000" << true;
        QTest::addRow("150") << "15012345678" << true;
        QTest::addRow("153") << "15312345678" << true;
        QTest::addRow("155") << "15512345678" << true;
        QTest::addRow("159") << "15912345678" << true;
        // 154 is the one 15x prefix here that is refused, so a rule taking any digit after 15
        // fails this row.
        QTest::addRow("154 refused") << "15412345678" << false;
        // A non-digit in the third place must make the whole text fail rather than be skipped,
        // whether it is an ASCII letter, a blank or a CJK character.
        QTest::addRow("15 then a letter refused") << "15a12345678" << false;
        QTest::addRow("15 then a blank refused") << "15 12345678" << false;
        QTest::addRow("15 then a Chinese character refused") << "15中12345678" << false;
        QTest::addRow("166") << "16612345678" << true;
        QTest::addRow("165 refused") << "16512345678" << false;
        QTest::addRow("167 refused") << "16712345678" << false;
        QTest::addRow("170") << "17012345678" << true;
        QTest::addRow("178") << "17812345678" << true;
        QTest::addRow("179 refused") << "17912345678" << false;
        QTest::addRow("180") << "18012345678" << true;
        QTest::addRow("189") << "18912345678" << true;
        QTest::addRow("198") << "19812345678" << true;
        QTest::addRow("199") << "19912345678" << true;
        QTest::addRow("190 refused") << "19012345678" << false;
        QTest::addRow("197 refused") << "19712345678" << false;
        QTest::addRow("145") << "14512345678" << true;
        QTest::addRow("147") << "14712345678" << true;
        QTest::addRow("140 refused") << "14012345678" << false;
        QTest::addRow("146 refused") << "14612345678" << false;
        QTest::addRow("149 refused") << "14912345678" << false;
        QTest::addRow("12x refused") << "12812345678" << false;
        QTest::addRow("ten digits refused") << "1381234567" << false;
        QTest::addRow("twelve digits refused") << "138123456789" << false;
        QTest::addRow("blank inside refused") << "138 2345678" << false;
        // A trailing line feed must fail, so the match has to cover the whole text. In PCRE, which
        // QRegularExpression uses, a plain $ also matches just before a final newline.
        QTest::addRow("trailing line feed refused") << "13812345678\n" << false;
        // Full-width digits are Unicode decimal digits, so a check built on QChar::isDigit would
        // let them through. Only ASCII 0-9 may pass.
        QTest::addRow("full-width digits refused") << "138１２３４５６７８" << false;
        QTest::addRow("empty refused") << "" << false;
    }

    void phoneNumber()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QCOMPARE(CheckValidity::isPhoneNumber(text), accepted);
    }

    // These rows fix the address rules. The account must have at least two characters and may
    // contain hyphens and bars. A point may only sit between two characters: never first, never
    // last, never doubled and never followed by a hyphen. Each domain label may hold at most one
    // inner hyphen and may not start with one. There must be at least one label before an ending
    // of two or more letters. Case does not matter.
    void email_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::addRow("plain") << "staff@example.com" << true;
        QTest::addRow("two-character account, one label, two-letter ending") << "ab@c.cn" << true;
        QTest::addRow("one-character account refused") << "a@example.com" << false;
        QTest::addRow("point inside account") << "li.ming@example.com" << true;
        QTest::addRow("hyphen and bar inside account") << "a-b|c@example.com" << true;
        QTest::addRow("point before at sign refused") << "ab.@example.com" << false;
        QTest::addRow("two points in a row refused") << "a..b@example.com" << false;
        QTest::addRow("point then hyphen refused") << "a.-b@example.com" << false;
        QTest::addRow("account starting with point refused") << ".ab@example.com" << false;
        QTest::addRow("several labels") << "ab@mail.example.com.cn" << true;
        QTest::addRow("label with one hyphen") << "ab@my-mail.com" << true;
        QTest::addRow("label with two hyphens refused") << "ab@my-big-mail.com" << false;
        QTest::addRow("label starting with hyphen refused") << "ab@-mail.com" << false;
        QTest::addRow("empty label refused") << "ab@mail..com" << false;
        QTest::addRow("no label refused") << "ab@com" << false;
        QTest::addRow("one-letter ending refused") << "ab@example.c" << false;
        QTest::addRow("numeric ending refused") << "ab@example.123" << false;
        QTest::addRow("ending in a point refused") << "ab@example.com." << false;
        QTest::addRow("capitals anywhere") << "AB@EXAMPLE.COM" << true;
        QTest::addRow("two at signs refused") << "ab@cd@example.com" << false;
        QTest::addRow("no at sign refused") << "abexample.com" << false;
        QTest::addRow("blank refused") << "a b@example.com" << false;
        QTest::addRow("non-ASCII letter refused") << "张三@example.com" << false;
        QTest::addRow("trailing line feed refused") << "ab@example.com\n" << false;
        // The long rows check that size does not change the verdict: 60 characters without an at
        // sign, or with a one-letter ending, are still refused. A 512-character address with a
        // valid rest is still accepted.
        QTest::addRow("60-character account without at sign refused") << QString(60, u'a') << false;
        QTest::addRow("60-character account with a bad rest refused") << QString(60, u'a') + u"@example.c" << false;
        QTest::addRow("long address accepted") << QString(500, u'a') + u"@example.com" << true;
        QTest::addRow("empty refused") << "" << false;
    }

    void email()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QCOMPARE(CheckValidity::isEmail(text), accepted);
    }

    // Removed: ASCII blanks, tabs, CR and LF, vertical tab, form feed, the ideographic, no-break,
    // thin and narrow no-break spaces, the line and paragraph separators, and the byte order mark.
    // Kept: U+0085 and the zero-width space.
    void removesWhitespace_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::addRow("blanks only") << "   "
                                     << "";
        QTest::addRow("inner blanks and line breaks") << " 张 三\r\n李\t四 "
                                                      << "张三李四";
        QTest::addRow("ideographic space") << QStringLiteral("张\u3000三") << "张三";
        QTest::addRow("no-break and thin spaces") << QStringLiteral("a\u00A0b\u2009c\u202Fd") << "abcd";
        QTest::addRow("vertical tab and form feed") << QStringLiteral("a\u000Bb\u000Cc") << "abc";
        QTest::addRow("line and paragraph separators") << QStringLiteral("a\u2028b\u2029c") << "abc";
        QTest::addRow("byte order mark") << QStringLiteral("\uFEFFabc") << "abc";
        // U+0085 must survive while U+FEFF must go. QChar::isSpace counts the first and not the
        // second, so it cannot be the whole rule here.
        QTest::addRow("next line is kept") << QStringLiteral("a\u0085b") << QStringLiteral("a\u0085b");
        QTest::addRow("zero-width space is kept") << QStringLiteral("a\u200Bb") << QStringLiteral("a\u200Bb");
        QTest::addRow("nothing to remove") << "abc"
                                           << "abc";
    }

    void removesWhitespace()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(removeWhitespace(text), expected);
    }

    // Pasted text keeps only ASCII letters and digits, in their order. Full-width letters, CJK
    // characters and CJK punctuation are dropped, so an empty result is possible.
    void lettersAndDigitsFilter_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("kept");
        QTest::addRow("blanks and points") << "ab 12.cd"
                                           << "ab12cd";
        QTest::addRow("Chinese characters") << "张a三1"
                                            << "a1";
        QTest::addRow("full-width letters") << "ａb"
                                            << "b";
        QTest::addRow("all allowed") << "Abc123"
                                     << "Abc123";
        QTest::addRow("none allowed") << "。，！"
                                      << "";
    }

    void lettersAndDigitsFilter()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, kept);
        // The pattern is compared first, so a change to engAndNumReg fails on this line with a
        // plain message rather than through a row. filterAllowed receives this single-character
        // class.
        QCOMPARE(engAndNumReg.pattern(), QStringLiteral("[a-zA-Z0-9]"));
        QCOMPARE(filterAllowed(pasted, engAndNumReg), kept);
    }

    // Digests are compared as 32 lower-case hex characters. The Chinese row shows that the text is
    // hashed as its UTF-8 bytes. The empty row shows that empty text is hashed as zero bytes
    // rather than refused.
    void md5_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("digest");
        QTest::addRow("digits") << "123456"
                                << "e10adc3949ba59abbe56e057f20f883e";
        QTest::addRow("empty text is the digest of zero bytes") << ""
                                                                << "d41d8cd98f00b204e9800998ecf8427e";
        QTest::addRow("letters") << "abc"
                                 << "900150983cd24fb0d6963f7d28e17f72";
        // Three UTF-8 bytes per character: e4 b8 ad e6 96 87.
        QTest::addRow("Chinese over UTF-8") << "中文"
                                            << "a7bac2239fcdcb3a067903d8077c4a07";
    }

    void md5()
    {
        QFETCH(QString, text);
        QFETCH(QString, digest);
        QCOMPARE(generateMD5(text), digest);
    }

    void captchaCodeFollowsTheSource_data()
    {
        QTest::addColumn<QList<quint32>>("draws");
        QTest::addColumn<QString>("code");
        QTest::addRow("first characters") << QList<quint32> {0, 1, 2, 3, 4, 5} << "ABCDEF";
        QTest::addRow("no I or O") << QList<quint32> {7, 8, 12, 13, 14, 23} << "HJNPQZ";
        QTest::addRow("digits without 0") << QList<quint32> {24, 25, 30, 31, 32, 32} << "127899";
    }

    void captchaCodeFollowsTheSource()
    {
        QFETCH(QList<quint32>, draws);
        QFETCH(QString, code);
        QList<quint32> bounds;
        qsizetype next = 0;
        // The scripted source records every bound it is asked for and answers with the row's next
        // draw in order. The row must hold at least as many draws as the code asks for.
        RandomSource::setForTesting([&](quint32 bound) {
            bounds.append(bound);
            return draws[next++];
        });
        QCOMPARE(generateCaptchaCode(), code);
        // Exactly six draws, each with bound 33: one draw per character, each over the whole
        // alphabet.
        QCOMPARE(bounds, QList<quint32>(6, 33));
    }

    // The counter answers 0, 1, 2, and so on, taken modulo the bound. With bound 33, the 66 draws
    // of 11 six-character codes run through 0 to 32 twice, so all 33 characters must appear.
    void captchaCodeUsesOnlyTheAlphabet()
    {
        const QString alphabet = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZ123456789");
        // Ties kCaptchaAlphabet, read as UTF-16, to the same 33 characters that the other captcha
        // tests assume.
        QCOMPARE(QString::fromUtf16(kCaptchaAlphabet), alphabet);
        quint32 counter = 0;
        RandomSource::setForTesting([&](quint32 bound) { return counter++ % bound; });
        QSet<QChar> seen;
        for (int i = 0; i < 11; ++i) {
            const QString code = generateCaptchaCode();
            QCOMPARE(code.size(), 6);
            for (const QChar c : code) {
                QVERIFY2(alphabet.contains(c), qPrintable(code));
                seen.insert(c);
            }
        }
        QCOMPARE(seen.size(), 33);
    }

    // Runs with no scripted source, so the drawn characters are unknown. Only the length and the
    // alphabet can be checked.
    void captchaCodeFromTheSecureSource()
    {
        const QString code = generateCaptchaCode();
        QCOMPARE(code.size(), 6);
        for (const QChar c : code) {
            QVERIFY(QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZ123456789").contains(c));
        }
    }
};

// No application object is made; these checks need no event loop.
QTEST_APPLESS_MAIN(TestCheckValidity)
#include "test_check_validity.moc"
