/*
 * Tests RecordListModel and the table models built on it. A reload through update() matches rows
 * to the old ones by record id and reports the differences as remove, insert, move and change
 * signals, never as a reset, so persistent indexes follow their records. setRecords always resets.
 * Repeated ids get distinct keys by their turn, and RowTableModel rows keep their identity by key.
 * EntryModel is a minimal subclass giving an id and a display text. SignalLog writes down each
 * signal as text in the order it comes, while QAbstractItemModelTester checks the model's
 * consistency throughout.
 */
#include "model/table_rows_model.h"

#include <QAbstractItemModelTester>
#include <QObject>
#include <QStringList>
#include <QTest>

namespace {

// A record of a test list: its id and what its row shows.
struct Entry {
    QString id;
    QString text;

    // Compares id and text, so records() can be checked against the expected list as a whole.
    bool operator==(const Entry &) const = default;
};

class EntryModel : public RecordListModel<Entry> {
public:
    // A single column.
    EntryModel() : RecordListModel({{QStringLiteral("名称"), 1, false}}) { }

    QVariant data(const QModelIndex &index, int role) const override
    {
        // recordAt gives null for an index outside the rows. Such indexes, and any role other than
        // display, yield an empty QVariant.
        const Entry *entry = recordAt(index);
        return entry && role == Qt::DisplayRole ? QVariant(entry->text) : QVariant();
    }

protected:
    // The identity that update() uses to match old rows to new ones; the text plays no part in the
    // matching.
    QString recordId(const Entry &entry) const override { return entry.id; }
};

// "a b:x c": the ids a, b and c, b showing "x", the others their id.
QList<Entry> entries(const QString &words)
{
    QList<Entry> list;
    for (const QString &word : words.split(u' ', Qt::SkipEmptyParts)) {
        const qsizetype colon = word.indexOf(u':');
        list.append(colon < 0 ? Entry {word, word} : Entry {word.left(colon), word.mid(colon + 1)});
    }
    return list;
}

// What the model told of, one line per signal, as a view hears it.
class SignalLog : public QObject {
public:
    // The lambdas use the log as their context, so they disconnect when the log is destroyed at
    // the end of each test.
    explicit SignalLog(QAbstractItemModel *model)
    {
        connect(model, &QAbstractItemModel::modelReset, this, [this] { lines << QStringLiteral("reset"); });
        connect(model, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex &, int first, int last) {
            lines << QStringLiteral("remove %1-%2").arg(first).arg(last);
        });
        connect(model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &, int first, int last) {
            lines << QStringLiteral("insert %1-%2").arg(first).arg(last);
        });
        connect(model, &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex &, int first, int last, const QModelIndex &, int to) {
                lines << QStringLiteral("move %1-%2 to %3").arg(first).arg(last).arg(to);
            });
        // Only the rows are logged; the roles passed with dataChanged are ignored.
        connect(model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &from, const QModelIndex &to) {
            lines << QStringLiteral("change %1-%2").arg(from.row()).arg(to.row());
        });
    }
    QStringList lines;
};

} // namespace

class TestRecordListModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void reloadIsTakenInPlaceByIdentity_data();
    void reloadIsTakenInPlaceByIdentity();
    void persistentIndexesFollowTheirRecords_data();
    void persistentIndexesFollowTheirRecords();
    void aNewListResets();
    void repeatedIdsAreToldApartByTheirTurn();
    void rowsGivenRowByRowKeepTheirIdentity();
};

void TestRecordListModel::reloadIsTakenInPlaceByIdentity_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    // The signals expected, in the order the model emits them.
    QTest::addColumn<QStringList>("signals");
    QTest::addRow("the same list tells of nothing") << "a b c d"
                                                    << "a b c d" << QStringList();
    QTest::addRow("one changed tells of its row alone") << "a b c d"
                                                        << "a b:x c d" << QStringList {"change 1-1"};
    QTest::addRow("changed rows side by side in one") << "a b c d"
                                                      << "a b:x c:y d" << QStringList {"change 1-2"};
    QTest::addRow("one removed at the start") << "a b c d"
                                              << "b c d" << QStringList {"remove 0-0"};
    QTest::addRow("one removed in the middle") << "a b c d"
                                               << "a c d" << QStringList {"remove 1-1"};
    QTest::addRow("one removed at the end") << "a b c d"
                                            << "a b c" << QStringList {"remove 3-3"};
    // Runs are removed from the bottom up, 4-4 before 1-2, so each run's row numbers still hold
    // when it goes.
    QTest::addRow("removed apart, each run at once") << "a b c d e"
                                                     << "a d" << QStringList {"remove 4-4", "remove 1-2"};
    QTest::addRow("one inserted at the start") << "a b c"
                                               << "n a b c" << QStringList {"insert 0-0"};
    QTest::addRow("one inserted in the middle") << "a b c"
                                                << "a n b c" << QStringList {"insert 1-1"};
    QTest::addRow("one inserted at the end") << "a b c"
                                             << "a b c n" << QStringList {"insert 3-3"};
    QTest::addRow("one moved up") << "a b c d"
                                  << "d a b c" << QStringList {"move 3-3 to 0"};
    // Moving a to the end is reported as b, c and d each moving up by one row.
    QTest::addRow("one moved down") << "a b c d"
                                    << "b c d a" << QStringList {"move 1-1 to 0", "move 2-2 to 1", "move 3-3 to 2"};
    // The move comes first; the change is then told at the record's new row 0.
    QTest::addRow("reordered and changed") << "a b c"
                                           << "c:x a b" << QStringList {"move 2-2 to 0", "change 0-0"};
    // The new rows are inserted after the old ones before those are removed, so the model is never
    // empty on the way.
    QTest::addRow("all replaced, never empty on the way") << "a b c"
                                                          << "x y" << QStringList {"insert 3-4", "remove 0-2"};
    QTest::addRow("empty to full") << ""
                                   << "a b c" << QStringList {"insert 0-2"};
    QTest::addRow("full to empty") << "a b c"
                                   << "" << QStringList {"remove 0-2"};
    QTest::addRow("removed, inserted and changed at once")
        << "a b c d"
        << "a n c:x" << QStringList {"remove 3-3", "remove 1-1", "insert 1-1", "change 2-2"};
    QTest::addRow("a repeated id comes in") << "a b"
                                            << "a b a:x" << QStringList {"insert 2-2"};
    // The second a is the one removed, matched by its turn among the a's and not by its text.
    QTest::addRow("a repeat goes") << "a a:x b"
                                   << "a b" << QStringList {"remove 1-1"};
}

// A reload changes the rows that changed, by their own signals, never by a
// reset; the rows end as the new list is.
void TestRecordListModel::reloadIsTakenInPlaceByIdentity()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QStringList, signals);
    EntryModel model;
    // Any inconsistency the tester finds fails the test through QtTest.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setRecords(entries(before));
    // The log is attached after the first load, so only update() is heard.
    SignalLog log(&model);
    model.update(entries(after));
    QCOMPARE(log.lines, signals);
    QCOMPARE(model.records(), entries(after));
    for (int row = 0; row < model.rowCount(); ++row)
        QCOMPARE(model.index(row, 0).data().toString(), entries(after).at(row).text);
}

void TestRecordListModel::persistentIndexesFollowTheirRecords_data()
{
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("row");
    // Each row is where c ends up after the update, or -1 when c is gone.
    QTest::addRow("the same list") << "a b c d" << 2;
    QTest::addRow("a row above goes") << "b c d" << 1;
    QTest::addRow("a row comes above") << "n a b c d" << 3;
    QTest::addRow("its record changes") << "a b c:x d" << 2;
    QTest::addRow("it moves to the top") << "c a b d" << 0;
    QTest::addRow("it moves to the end") << "a b d c" << 3;
    QTest::addRow("its record goes") << "a b d" << -1;
}

// A view's place in the rows is a persistent index: it stays with its record.
void TestRecordListModel::persistentIndexesFollowTheirRecords()
{
    QFETCH(QString, after);
    QFETCH(int, row);
    EntryModel model;
    model.setRecords(entries("a b c d"));
    // c starts at row 2 of "a b c d".
    const QPersistentModelIndex c = model.index(2, 0);
    model.update(entries(after));
    QCOMPARE(c.isValid() ? c.row() : -1, row);
    if (c.isValid())
        QCOMPARE(model.record(c.row()).id, QStringLiteral("c"));
}

void TestRecordListModel::aNewListResets()
{
    EntryModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setRecords(entries("a b"));
    SignalLog log(&model);
    // A reset even though a is in both lists: setRecords never diffs.
    model.setRecords(entries("a c"));
    QCOMPARE(log.lines, QStringList {"reset"});
    // The row keys are rebuilt after the reset, so the old row of b is found no more.
    QCOMPARE(model.rowKey(1), QStringLiteral("c"));
    QCOMPARE(model.rowOf(QStringLiteral("c")), 1);
    QCOMPARE(model.rowOf(QStringLiteral("b")), -1);
}

// A reply that repeats a record still maps each row to one row: the second
// of an id is told apart from the first, also from an id spelt like it.
void TestRecordListModel::repeatedIdsAreToldApartByTheirTurn()
{
    // The first of each id keeps the id itself; later repeats get keys of their own.
    const QStringList keys = RecordTableModel::uniqueKeys({"7", "8", "7", "7", "8"});
    QCOMPARE(keys.size(), 5);
    QCOMPARE(QSet<QString>(keys.cbegin(), keys.cend()).size(), 5);
    QCOMPARE(keys.at(0), QStringLiteral("7"));
    QCOMPARE(keys.at(1), QStringLiteral("8"));
    const QString second = keys.at(2);
    // An incoming id spelt like the generated key for a repeat still gets a distinct key, so the
    // three stay apart.
    const QStringList spelt = RecordTableModel::uniqueKeys({"7", second, "7"});
    QCOMPARE(QSet<QString>(spelt.cbegin(), spelt.cend()).size(), 3);

    EntryModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Three rows share id a; their texts are a, 2 and 3.
    model.setRecords(entries("a a:2 a:3"));
    const QPersistentModelIndex third = model.index(2, 0);
    // By turn, the first a matches the first and the second a matches the second (its text changes
    // from 2 to 3), so the third row is the one removed.
    model.update(entries("a a:3"));
    QCOMPARE(model.rowCount(), 2);
    QVERIFY(!third.isValid());
    QCOMPARE(model.index(1, 0).data().toString(), QStringLiteral("3"));
}

void TestRecordListModel::rowsGivenRowByRowKeepTheirIdentity()
{
    RowTableModel model({{QStringLiteral("名称"), 1, false}});
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const auto row = [](const QString &key, const QString &text) {
        // A row whose key is its identity and which has one display cell.
        return KeyedRow {key, {RecordCell {text, {}, CellTone::Ordinary, {}}}};
    };
    model.setRecords({row("1", "甲"), row("2", "乙"), row("3", "丙")});
    const QPersistentModelIndex third = model.index(2, 0);
    SignalLog log(&model);
    // Key 1 goes and key 3's text changes; key 2 stays untouched, so it brings no signal.
    model.update({row("2", "乙"), row("3", "丙丙")});
    QCOMPARE(log.lines, (QStringList {"remove 0-0", "change 1-1"}));
    // The index of key 3 moves up from row 2 to row 1 and shows the new text.
    QCOMPARE(third.row(), 1);
    QCOMPARE(third.data().toString(), QStringLiteral("丙丙"));
    // Rows without identities of their own are their positions.
    model.setRows({{RecordCell {QStringLiteral("甲"), {}, CellTone::Ordinary, {}}}});
    // Keyed by position: the first row's key is "0".
    QCOMPARE(model.rowKey(0), QStringLiteral("0"));
    QCOMPARE(model.rows().size(), 1);
}

QTEST_GUILESS_MAIN(TestRecordListModel)
#include "test_record_list_model.moc"
