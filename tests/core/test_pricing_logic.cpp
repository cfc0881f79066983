/*
 * Tests the settings page's pricing logic. Segments typed into the rule editor are turned into a
 * priceStr and a form body. End-hour choices and chooseEnd keep the day covered up to 24:00.
 * Listed rules are read from service JSON and summarised. Card-type amounts are sorted into tabs
 * and round-tripped through their inputs. Weekday and ground choices go into a template body, and
 * template groups keep their expanded state across a reload. The anonymous-namespace helpers build
 * editor segments and service JSON from short literals, so each data row states its input and the
 * exact text expected.
 */
#include "pages/primary/setting/pricing_logic.h"

#include "model/record_list.h"

#include <QTest>

using namespace PricingLogic;

namespace {

// A segment of the editor as the user left it.
struct Typed {
    // Times as the editor holds them, "HH:00", from "00:00" to "24:00".
    QString start;
    QString end;
    // Typed into the segment's standard-price input; an empty text is kept and shows as an empty
    // field in priceStr.
    QString standard;
    QString member;
    // Defaults to unified so most rows need only the times and two prices.
    QString mode = kUnifiedMode;
    // Each triple is (card type id, amount, kind), as the card test bears out: fillCardInputs puts
    // {"2","70","1"} into the stored-value card with id 2. priceStr writes it kind first, as
    // 1-2-70.
    QList<RuleItemCardModel> cards {};
};

// Builds segments the way the editor would leave them: a new segment for the start, the end set,
// both prices typed into their inputs, the mode applied, and the card list set last so it ends
// exactly as typed.
QList<PriceItemModel> segmentsOf(const QList<Typed> &typed)
{
    QList<PriceItemModel> segments;
    for (const Typed &t : typed) {
        // newSegment gives each segment its own input objects; the chooseEnd test relies on this
        // when it compares controller pointers.
        PriceItemModel segment = newSegment(t.start);
        segment.end = t.end;
        segment.standardPriceController->setText(t.standard);
        segment.memberPriceController->setText(t.member);
        setMode(segment, t.mode);
        segment.cardPriceList = t.cards;
        segments.append(segment);
    }
    return segments;
}

// One "start-end" text per segment, e.g. "00:00-08:00", so a whole list compares as a QStringList.
QStringList spans(const QList<PriceItemModel> &segments)
{
    QStringList texts;
    for (const PriceItemModel &segment : segments)
        texts.append(segment.start + QLatin1Char('-') + segment.end);
    return texts;
}

// One service item, always with priceType 1 and whole hours as numbers. Doubles go through arg's
// shortest form, so segmentJson(0, 8, 60, 50) writes "standardPrice":60.
QByteArray segmentJson(int start, int end, double standard, double member)
{
    return QStringLiteral(R"({"priceType":1,"startTime":%1,"endTime":%2,"standardPrice":%3,"memberPrice":%4})")
        .arg(start)
        .arg(end)
        .arg(standard)
        .arg(member)
        .toUtf8();
}

// A listed rule of these segments, as the rule table reads it.
std::optional<ChargeRule> listedRule(const QList<QByteArray> &segments)
{
    // An empty list joins to nothing, giving "items":[]; the summary test uses this for a rule
    // without segments.
    const QByteArray json = R"({"id":5,"ruleName":"平日价","sort":1,"items":[)" + segments.join(',') + "]}";
    // fromJson yields no rule when a price is not a number, as the "no number" row of
    // listedRuleKeepsItsAmounts shows.
    return ChargeRule::fromJson(JsonUtils::parse(json).value());
}

// Parses a JSON array literal into model records. The literal must be valid JSON, because value()
// is taken unchecked.
template<class Record> QList<Record> records(const QByteArray &json)
{
    return listFromJson<Record>(JsonUtils::parse(json).value());
}

// The select flags in option order, index 0 being 全部 and 1 to 7 the days.
QList<bool> ticks(const QList<WeekOption> &options)
{
    QList<bool> ticked;
    for (const WeekOption &option : options)
        ticked.append(option.select);
    return ticked;
}

} // namespace

// Lets QTest store and fetch QList<Typed> as a data column.
Q_DECLARE_METATYPE(QList<Typed>)

class TestPricingLogic : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void priceStrOfTheSegments_data();
    void priceStrOfTheSegments();
    void endChoicesRunToMidnight_data();
    void endChoicesRunToMidnight();
    void choosingAnEndKeepsTheDayCovered_data();
    void choosingAnEndKeepsTheDayCovered();
    void summaryShowsFirstAndLastSegments();
    void listedRuleKeepsItsAmounts_data();
    void listedRuleKeepsItsAmounts();
    void cardAmountsFollowTheirCardTypes();
    void weekdayTaps_data();
    void weekdayTaps();
    void weekdaysAsText_data();
    void weekdaysAsText();
    void templateBodyCarriesTheTickedChoices();
    void templateStatusReadsTheNumber_data();
    void templateStatusReadsTheNumber();
    void expandedGroupsSurviveAReloadOfTheSameLength();
};

// priceStr joins segments with '&'. Each segment is start_end_standard_member_mode_cards. Hours
// drop ":00" and leading zeros, the mode is 1 for unified and 2 for detailed, and cards are
// kind-id-amount joined by commas. An empty member price leaves two underscores side by side, as
// in "8_24_80__2_".
void TestPricingLogic::priceStrOfTheSegments_data()
{
    QTest::addColumn<QList<Typed>>("segments");
    QTest::addColumn<QString>("priceStr");
    // "00:00"-"24:00" at 60 and 50 in unified mode gives 0_24_60_50_1_, with an empty card part at
    // the end.
    QTest::addRow("one segment for the whole day")
        << QList<Typed> {{"00:00", "24:00", "60", "50"}} << QStringLiteral("0_24_60_50_1_");
    QTest::addRow("a member price, then amounts per card type")
        << QList<Typed> {{"00:00", "08:00", "60", "50"},
               {"08:00", "24:00", "80", "", kDetailedMode, {{"12", "70", "1"}, {"15", "1", "2"}}}}
        << QStringLiteral("0_8_60_50_1_&8_24_80__2_1-12-70,2-15-1");
    // Switching the mode keeps what was typed: both parts travel whatever the mode.
    QTest::addRow("member price kept in detailed mode")
        << QList<Typed> {{"00:00", "24:00", "60.5", "45", kDetailedMode}} << QStringLiteral("0_24_60.5_45_2_");
    // The typed triple {"3","2.5","3"} is written kind first, as 3-3-2.5.
    QTest::addRow("card amounts kept in unified mode")
        << QList<Typed> {{"00:00", "24:00", "60", "50", kUnifiedMode, {{"3", "2.5", "3"}}}}
        << QStringLiteral("0_24_60_50_1_3-3-2.5");
    // "09:00" becomes 9 and "23:00" becomes 23 in the string.
    QTest::addRow("hours without leading zeros")
        << QList<Typed> {{"00:00", "09:00", "1", "1"}, {"09:00", "23:00", "2", "2"}, {"23:00", "24:00", "3", "3"}}
        << QStringLiteral("0_9_1_1_1_&9_23_2_2_1_&23_24_3_3_1_");
}

// Checks the same segments twice: priceStr directly, then as the third field of the rule form
// body.
void TestPricingLogic::priceStrOfTheSegments()
{
    QFETCH(QList<Typed>, segments);
    QFETCH(QString, priceStr);
    QCOMPARE(PricingLogic::priceStr(segmentsOf(segments)), priceStr);
    // Builds a fresh set of segments, so the body is computed from inputs of its own and not from
    // those already read.
    const FormData body = createRuleBody(QStringLiteral("周末价"), QString(), segmentsOf(segments));
    QCOMPARE(body.size(), 3);
    QCOMPARE(body.at(0).first, QStringLiteral("ruleName"));
    // The empty second argument comes back as the form's sort value, and it must be present even
    // when empty.
    QCOMPARE(body.at(1), (QPair<QString, FormValue>(QStringLiteral("sort"), QString())));
    QCOMPARE(body.at(2).first, QStringLiteral("priceStr"));
    QCOMPARE(body.at(2).second.text(), priceStr);
}

void TestPricingLogic::endChoicesRunToMidnight_data()
{
    // Every whole hour after the start, up to and including 24:00, as "HH:00".
    QTest::addColumn<QString>("start");
    QTest::addColumn<QStringList>("ends");
    QStringList fromMidnight;
    // Zero-padded to two digits, so hour 1 gives "01:00"; the list from midnight holds 24 entries.
    for (int hour = 1; hour <= 24; ++hour)
        fromMidnight.append(QStringLiteral("%1:00").arg(hour, 2, 10, QLatin1Char('0')));
    QTest::addRow("from midnight") << "00:00" << fromMidnight;
    QTest::addRow("late evening") << "21:00" << QStringList {"22:00", "23:00", "24:00"};
    QTest::addRow("the last hour") << "23:00" << QStringList {"24:00"};
    // A start as the service writes it, without ":00".
    QTest::addRow("service's two digits") << "22" << QStringList {"23:00", "24:00"};
}

void TestPricingLogic::endChoicesRunToMidnight()
{
    QFETCH(QString, start);
    QFETCH(QStringList, ends);
    QCOMPARE(endChoices(start), ends);
}

// Each row picks a new end for one segment of the fixture 00:00-08:00, 08:00-18:00, 18:00-24:00.
// appended says whether chooseEnd added a segment to reach 24:00.
void TestPricingLogic::choosingAnEndKeepsTheDayCovered_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<bool>("appended");
    // Segment 0 now ends at 12:00. The later segments are dropped and a new 12:00-24:00 segment is
    // added.
    QTest::addRow("earlier end drops the rest") << 0 << "12:00" << QStringList {"00:00-12:00", "12:00-24:00"} << true;
    // Ending the first segment at midnight leaves nothing to cover, so no segment is added.
    QTest::addRow("midnight leaves one segment") << 0 << "24:00" << QStringList {"00:00-24:00"} << false;
    QTest::addRow("middle segment moved")
        << 1 << "20:00" << QStringList {"00:00-08:00", "08:00-20:00", "20:00-24:00"} << true;
    // Cutting the last segment at 23:00 leaves an hour open, which a new 23:00-24:00 segment
    // covers.
    QTest::addRow("last segment cut") << 2 << "23:00"
                                      << QStringList {"00:00-08:00", "08:00-18:00", "18:00-23:00", "23:00-24:00"}
                                      << true;
}

void TestPricingLogic::choosingAnEndKeepsTheDayCovered()
{
    QFETCH(int, position);
    QFETCH(QString, end);
    QFETCH(QStringList, after);
    QFETCH(bool, appended);
    // The third segment is detailed and has a card, so a new segment can be seen not to inherit
    // that mode or card.
    QList<PriceItemModel> segments = segmentsOf({{"00:00", "08:00", "60", "50"}, {"08:00", "18:00", "80", "70"},
        {"18:00", "24:00", "100", "", kDetailedMode, {{"12", "70", "1"}}}});
    // chooseEnd edits the list in place and returns true only when it appended a segment.
    QCOMPARE(chooseEnd(segments, position, end), appended);
    QCOMPARE(spans(segments), after);
    // The segments before keep what was typed; a new one starts empty.
    QCOMPARE(segments.first().standardPriceController->text(), QStringLiteral("60"));
    if (appended) {
        const PriceItemModel &added = segments.last();
        // The added segment starts where the chosen end is.
        QCOMPARE(added.startTime, end);
        QCOMPARE(added.standardPriceController->text(), QString());
        QCOMPARE(added.memberPriceController->text(), QString());
        // A fresh segment is unified, with price type "1", no cards and a card count of "0" as
        // text.
        QCOMPARE(added.priceType, QStringLiteral("1"));
        QCOMPARE(added.memberPriceMode, kUnifiedMode);
        QVERIFY(added.cardPriceList.isEmpty());
        QCOMPARE(added.cardPriceCount, QStringLiteral("0"));
        // Its inputs are its own, not the dropped segment's.
        QVERIFY(added.standardPriceController != segments.at(position).standardPriceController);
    }
}

// The summary shows at most the first and the last segment, joined by a newline. With three
// segments the middle one is left out. An empty rule gives an empty text.
void TestPricingLogic::summaryShowsFirstAndLastSegments()
{
    QCOMPARE(ruleSummary(listedRule({}).value()), QString());
    // Whole hours from the service are shown as "HH:00", and amounts with two decimals.
    const QString first = QStringLiteral("00:00 至 08:00，散客价每小时60.00元，会员价每小时50.00元");
    QCOMPARE(ruleSummary(listedRule({segmentJson(0, 8, 60, 50)}).value()), first);
    const ChargeRule three
        = listedRule({segmentJson(0, 8, 60, 50), segmentJson(8, 18, 80, 70), segmentJson(18, 24, 100, 0)}).value();
    // A member price of 0 is still shown, as 0.00.
    QCOMPARE(ruleSummary(three), first + QStringLiteral("\n18:00 至 24:00，散客价每小时100.00元，会员价每小时0.00元"));
}

void TestPricingLogic::listedRuleKeepsItsAmounts_data()
{
    // The raw JSON for standardPrice, spliced into a segment. cents -1 marks a rule that must not
    // be read at all.
    QTest::addColumn<QByteArray>("standardPrice");
    QTest::addColumn<qint64>("cents");
    QTest::addColumn<QString>("shown");
    QTest::addRow("whole yuan") << QByteArray("60") << qint64(6000) << "60.00";
    QTest::addRow("a half") << QByteArray("12.5") << qint64(1250) << "12.50";
    // A numeric text is read like a number, to the cent.
    QTest::addRow("as a text") << QByteArray(R"("45.05")") << qint64(4505) << "45.05";
    QTest::addRow("nought") << QByteArray("0") << qint64(0) << "0.00";
    // A rule with a price that is no number is not listed at all.
    QTest::addRow("no number") << QByteArray(R"("免费")") << qint64(-1) << "";
}

void TestPricingLogic::listedRuleKeepsItsAmounts()
{
    QFETCH(QByteArray, standardPrice);
    QFETCH(qint64, cents);
    QFETCH(QString, shown);
    // A detailed segment (priceType 2) from hour 8 to 22 with a member price of 40.
    const QByteArray segment
        = R"({"priceType":2,"startTime":8,"endTime":22,"standardPrice":)" + standardPrice + R"(,"memberPrice":40})";
    const std::optional<ChargeRule> rule = listedRule({segment});
    // A rule is read exactly when its price is a number.
    QCOMPARE(rule.has_value(), cents >= 0);
    if (!rule)
        return;
    QCOMPARE(rule->items.size(), 1);
    const RuleSegment &read = rule->items.first();
    // Hours are kept as two-digit texts, so 8 becomes "08".
    QCOMPARE(read.startTime, QStringLiteral("08"));
    QCOMPARE(read.endTime, QStringLiteral("22"));
    QCOMPARE(read.standardPrice, Money::fromCents(cents));
    QCOMPARE(read.memberPrice, Money::fromCents(4000));
    QCOMPARE(read.priceType, QStringLiteral("2"));
    // segmentPhrase adds ":00" to each hour and prints both prices with two decimals.
    QCOMPARE(segmentPhrase(read), QStringLiteral("08:00 至 22:00，散客价每小时%1元，会员价每小时40.00元").arg(shown));
}

// sortCardTypes puts kind 1 into the value tab, kind 2 into count and kind 3 into hour. The 500
// card comes first in the value tab, before the 1000 card.
void TestPricingLogic::cardAmountsFollowTheirCardTypes()
{
    const CardTypeLists lists = sortCardTypes(records<CardTypeModel>(R"([
        {"id":3,"type":2,"cardTypeName":"10次卡","value":10},
        {"id":1,"type":1,"cardTypeName":"500元储值卡","value":500},
        {"id":9,"type":4,"cardTypeName":"未知卡","value":1},
        {"id":4,"type":3,"cardTypeName":"20小时卡","value":20},
        {"id":2,"type":1,"cardTypeName":"1000元储值卡","value":1000}])"));
    QCOMPARE(lists.value.size(), 2);
    QCOMPARE(lists.value.at(1).cardTypeName, QStringLiteral("1000元储值卡"));
    QCOMPARE(lists.count.size(), 1);
    // A kind other than 1, 2 and 3 is in no tab.
    QCOMPARE(lists.hour.size(), 1);
    QCOMPARE(lists.hour.first().id, QStringLiteral("4"));

    // Typed in any tab order, confirmed stored-value first, then count, then hour.
    lists.hour.first().tc->setText(QStringLiteral("1.5"));
    lists.count.first().tc->setText(QStringLiteral("1"));
    lists.value.at(1).tc->setText(QStringLiteral("65"));
    // Only inputs with text become cards; the empty input of the 500 card adds none.
    const QList<RuleItemCardModel> cards = cardPricesFromInputs(lists);
    // The value tab comes first, then count, then hour, whatever the order of typing. Each card is
    // kind-id-amount, e.g. 1-2-65 for the 1000 card.
    QCOMPARE(cardPart(cards), QStringLiteral("1-2-65,2-3-1,3-4-1.5"));

    // Reopening for a segment shows its amounts and nothing typed since; an
    // amount of a kind it does not match finds no card type.
    lists.value.first().tc->setText(QStringLiteral("99"));
    // {"2","70","1"} matches the value card with id 2. {"4","2","2"} names id 4 with kind 2, but
    // id 4 is an hour card, so nothing is filled in.
    fillCardInputs(lists, {{"2", "70", "1"}, {"4", "2", "2"}});
    // Filling clears every input first, so the 99 typed before is gone.
    QCOMPARE(lists.value.first().tc->text(), QString());
    QCOMPARE(lists.value.at(1).tc->text(), QStringLiteral("70"));
    QCOMPARE(lists.count.first().tc->text(), QString());
    QCOMPARE(lists.hour.first().tc->text(), QString());
    // Only the filled amount is read back.
    QCOMPARE(cardPart(cardPricesFromInputs(lists)), QStringLiteral("1-2-70"));
}

void TestPricingLogic::weekdayTaps_data()
{
    // Taps are option indexes: 0 is 全部, and 1 to 7 are the days, from the Monday option to 周日.
    QTest::addColumn<QList<int>>("taps");
    QTest::addColumn<QList<bool>>("ticked");
    QTest::addColumn<QString>("weeks");
    // Eight flags, one for 全部 and one for each of the seven days.
    const QList<bool> all(8, true);
    const QList<bool> none(8, false);
    QTest::addRow("全部 ticks every day") << QList<int> {0} << all << "1_2_3_4_5_6_7";
    // A second tap on 全部 clears every day, and the weeks parameter becomes empty.
    QTest::addRow("全部 again unticks every day") << QList<int> {0, 0} << none << "";
    QTest::addRow("unticking a day unticks 全部")
        << QList<int> {0, 3} << QList<bool> {false, true, true, false, true, true, true, true} << "1_2_4_5_6_7";
    // Ticking day 3 again makes all seven days ticked, which ticks 全部 as well.
    QTest::addRow("ticking it again ticks 全部") << QList<int> {0, 3, 3} << all << "1_2_3_4_5_6_7";
    QTest::addRow("every day one by one") << QList<int> {7, 6, 5, 4, 3, 2, 1} << all << "1_2_3_4_5_6_7";
    // The parameter lists days in option order, whatever the order of the taps: taps 5, 1, 3 give
    // "1_3_5".
    QTest::addRow("days in option order")
        << QList<int> {5, 1, 3} << QList<bool> {false, true, false, true, false, true, false, false} << "1_3_5";
    // With day 2 already ticked, tapping 全部 ticks every day instead of clearing them.
    QTest::addRow("全部 with some days ticks the rest") << QList<int> {2, 0} << all << "1_2_3_4_5_6_7";
}

void TestPricingLogic::weekdayTaps()
{
    QFETCH(QList<int>, taps);
    QFETCH(QList<bool>, ticked);
    QFETCH(QString, weeks);
    // A fresh set of options with nothing ticked; each row taps from this state.
    QList<WeekOption> options = weekOptions();
    QCOMPARE(options.size(), 8);
    QCOMPARE(options.first().week, QStringLiteral("全部"));
    QCOMPARE(options.last().week, QStringLiteral("周日"));
    for (const int tap : taps)
        toggleWeek(options, tap);
    QCOMPARE(ticks(options), ticked);
    QCOMPARE(weeksParam(options), weeks);
    // anyWeekTicked agrees with the parameter: it is true exactly when some day number is sent.
    QCOMPARE(anyWeekTicked(options), !weeks.isEmpty());
}

void TestPricingLogic::weekdaysAsText_data()
{
    QTest::addColumn<QString>("weeks");
    QTest::addColumn<QString>("text");
    // Day numbers split on '_' and named in the given order, joined with 、.
    QTest::addRow("odd days") << "1_3_5"
                              << "周一、周三、周五";
    QTest::addRow("weekend") << "6_7"
                             << "周六、周日";
    QTest::addRow("one day") << "2"
                             << "周二";
}

void TestPricingLogic::weekdaysAsText()
{
    QFETCH(QString, weeks);
    QFETCH(QString, text);
    QCOMPARE(weeksText(weeks), text);
}

void TestPricingLogic::templateStatusReadsTheNumber_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QString>("shown");
    // A statusId of 1 in any form reads as 启用: a number, a numeric text or the real 1.0.
    QTest::addRow("the number 1") << QByteArray(R"({"statusId":1})") << "启用";
    QTest::addRow("the text 1") << QByteArray(R"({"statusId":"1"})") << "启用";
    QTest::addRow("the real 1.0") << QByteArray(R"({"statusId":1.0})") << "启用";
    QTest::addRow("the number 0") << QByteArray(R"({"statusId":0})") << "停用";
    QTest::addRow("the text 0") << QByteArray(R"({"statusId":"0"})") << "停用";
    // A text that is not a number, like a missing field, reads as 停用.
    QTest::addRow("a text that is no number") << QByteArray(R"({"statusId":"启用"})") << "停用";
    QTest::addRow("no status") << QByteArray(R"({})") << "停用";
}

// A template's status is the number 1 whether it comes as a number or as a
// numeric text.
void TestPricingLogic::templateStatusReadsTheNumber()
{
    QFETCH(QByteArray, entry);
    QFETCH(QString, shown);
    // The entry literal must parse, because it is dereferenced unchecked. fromJson must accept
    // even an empty object, as the no-status row needs.
    QCOMPARE(PricingLogic::templateStatusText(PriceTemplate::fromJson(*JsonUtils::parse(entry)).value()), shown);
}

void TestPricingLogic::templateBodyCarriesTheTickedChoices()
{
    TemplateForm form;
    form.priceName = QStringLiteral("周末场");
    form.weeks = weekOptions();
    // Days are ticked as 7 then 6 but sent in option order as 6_7.
    toggleWeek(form.weeks, 7);
    toggleWeek(form.weeks, 6);
    form.projectId = QStringLiteral("7");
    // The ground ids come once as a number and once as a text ("22"); groundChoices takes both.
    form.grounds = groundChoices(records<GroundModel>(R"([{"id":21,"groundName":"1号场"},
        {"id":"22","groundName":"2号场"},{"id":23,"groundName":"3号场"}])"));
    // The grounds are ticked in reverse order, yet groundIds lists them in list order as 21,23.
    // The comma is encoded as %2C.
    form.grounds[2].select = true;
    form.grounds[0].select = true;
    QVERIFY(!allGroundsTicked(form.grounds));
    form.ruleId = QStringLiteral("5");
    // A form with status false sends statusId=0.
    form.status = false;
    const FormData body = createTemplateBody(form);
    // The fields go in a fixed order and end with an empty sort. The template name is UTF-8 and
    // percent-encoded.
    QCOMPARE(FormEncoding::encode(body),
        QByteArray("priceName=%E5%91%A8%E6%9C%AB%E5%9C%BA&weeks=6_7&projectId=7&groundIds=21%2C23&ruleId=5"
                   "&statusId=0&sort="));
    // Ticking the last ground makes all three ticked.
    form.grounds[1].select = true;
    QVERIFY(allGroundsTicked(form.grounds));
}

// templateGroups takes the previous groups and carries their showDetail flags over by position,
// but only when the new list has as many groups.
void TestPricingLogic::expandedGroupsSurviveAReloadOfTheSameLength()
{
    const Json two = JsonUtils::parse(QByteArray(R"([{"projectName":"羽毛球","templates":[{"id":1}]},
        {"projectName":"网球","templates":[]}])"))
                         .value();
    // With no previous groups, every group starts collapsed.
    QList<TemplateGroup> groups = templateGroups(two, {});
    QCOMPARE(groups.size(), 2);
    QVERIFY(!groups.at(0).showDetail && !groups.at(1).showDetail);
    QCOMPARE(groups.at(0).templates.size(), 1);
    groups[1].showDetail = true;
    // The same two projects again: the expanded second group stays expanded and the first stays
    // collapsed.
    groups = templateGroups(two, groups);
    QVERIFY(!groups.at(0).showDetail);
    QVERIFY(groups.at(1).showDetail);
    const Json one = JsonUtils::parse(QByteArray(R"([{"projectName":"网球","templates":[]}])")).value();
    // Now only one group comes back, and it is collapsed even though its project was the expanded
    // one, because the lengths differ.
    groups = templateGroups(one, groups);
    QVERIFY(!groups.at(0).showDetail);
}

// No application object is created; these tests need no event loop.
QTEST_APPLESS_MAIN(TestPricingLogic)
#include "test_pricing_logic.moc"
