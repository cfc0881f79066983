/*
 * Checks that the payment select of each of three card dialogs follows the payment methods set on
 * the shared VenueCatalogue, including a dialog built while that list was still empty. Each data
 * row gives a builder function and the object name of the select to look up in what it builds. The
 * test builds the dialog, checks that the select starts empty, then sets two methods, picks the
 * later one, shrinks the list to one, and destroys the dialog. It clears the shared list last.
 */
#include "core/test_env.h"
#include "pages/primary/member/member_controller.h"
#include "pages/primary/member/popup/card_operation_popup.h"
#include "session/venue_catalogue.h"
#include "widget/common_select_button.h"

#include <QTest>

#include <functional>
#include <memory>

// The payment selects of the card dialogs offer the shell's cached methods,
// also when a dialog was opened before the cache had arrived.
namespace {

using Builder = std::function<QWidget *(MemberController *, const CardModel &)>;

// Reads the labels from the select's current params. An unset item list counts as an empty one, so
// both read as no labels.
QStringList labels(const CommonSelectButton *select)
{
    QStringList out;
    for (const SelectItem &item : select->params().items.value_or(QList<SelectItem> {}))
        out.append(item.label);
    return out;
}

} // namespace

// Registers the std::function type so that QTest::addColumn and QFETCH can carry it as test data.
Q_DECLARE_METATYPE(Builder)

class TestCachedChoices : public QObject {
    Q_OBJECT
public:
    // QTEST_MAIN calls this before it creates the application object, so TestEnv::isolate runs
    // before any widget exists.
    static void initMain() { TestEnv::isolate(); }

private Q_SLOTS:
    void paymentSelectFollowsTheCache_data()
    {
        QTest::addColumn<Builder>("build");
        QTest::addColumn<QString>("select");
        QTest::addRow("recharge") << Builder(buildCardRechargePopView) << QStringLiteral("rechargePaymentSelect");
        QTest::addRow("extension") << Builder(buildCardExtendPopView) << QStringLiteral("extendPaymentSelect");
        QTest::addRow("return") << Builder(buildReturnCardPopView) << QStringLiteral("returnPaymentSelect");
    }

    void paymentSelectFollowsTheCache()
    {
        QFETCH(Builder, build);
        QFETCH(QString, select);
        VenueCatalogue &caches = VenueCatalogue::instance();
        MemberController members;
        // The dialog is built for an empty CardModel. The controller is declared first, so it
        // outlives the dialog that was given its address.
        std::unique_ptr<QWidget> body(build(&members, CardModel {}));
        auto *choice = body->findChild<CommonSelectButton *>(select);
        QVERIFY(choice);
        QVERIFY(labels(choice).isEmpty());

        // Each entry has three strings, and the second one is what the select shows as its label.
        caches.setAvailablePaymentMethodsForTesting({{QStringLiteral("1"), QStringLiteral("现金"), QStringLiteral("1")},
            {QStringLiteral("2"), QStringLiteral("微信"), QStringLiteral("1")}});
        QCOMPARE(labels(choice), (QStringList {"现金", "微信"}));
        // Choosing the entry that arrived late picks it.
        choice->params().items->last().onChosen();
        QCOMPARE(choice->faceText(), QStringLiteral("微信"));

        caches.setAvailablePaymentMethodsForTesting(
            {{QStringLiteral("1"), QStringLiteral("现金"), QStringLiteral("1")}});
        QCOMPARE(labels(choice), QStringList {"现金"});
        // The dialog is destroyed before the list changes again, so the last set has nothing to
        // reach. It also leaves the singleton empty, which the next row needs for its first check
        // that the select has no labels.
        body.reset();
        // A dialog gone follows nothing.
        caches.setAvailablePaymentMethodsForTesting({});
    }
};

QTEST_MAIN(TestCachedChoices)
#include "test_cached_choices.moc"
