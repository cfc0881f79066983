// The booking grid drawn offscreen at 1366 x 768: one day of a large venue,
// 200 grounds by 48 half-hour slots with 2,000 orders and 500 locks, laid out
// by the booking controller from a local service's replies. Measured: a full
// paint of the visible grid (header row, ground column and body) and one
// scroll step of the body (the newly exposed cells), each against a 16 ms
// frame and against the reference, measured in the same run, of painting
// every cell of the day once through the same delegate.
#include "api/network_tool.h"
#include "common/clock.h"
#include "median_reporter.h"
#include "pages/primary/booking/booking_controller.h"
#include "pages/primary/booking/content/booking_grid_frame.h"
#include "session/controller_registry.h"
#include "theme/theme_data.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>

namespace {

constexpr int kGrounds = 200;
constexpr int kOrdersPerGround = 10;
constexpr int kLocks = 500;
constexpr double kFrameMs = 16;

QByteArray projects()
{
    QStringList ids;
    for (int ground = 1; ground <= kGrounds; ++ground)
        ids.append(QString::number(ground));
    return QStringLiteral(
        R"({"code":200,"info":[{"id":1,"projectName":"羽毛球","duration":30,"startTime":0,)"
        R"("endTime":84600,"minNum":1,"template":[{"grounds":"%1","items":[)"
        R"({"startTime":0,"endTime":12,"standardPrice":50},{"startTime":12,"endTime":18,"standardPrice":80},)"
        R"({"startTime":18,"endTime":24,"standardPrice":100}]}]}]})")
        .arg(ids.join(u','))
        .toUtf8();
}

QByteArray grounds()
{
    QByteArray text = R"({"code":200,"info":[)";
    for (int ground = 1; ground <= kGrounds; ++ground)
        text += (ground > 1 ? "," : "") + QStringLiteral(R"({"id":%1,"groundName":"%1号场"})").arg(ground).toUtf8();
    return text + "]}";
}

QByteArray day()
{
    QByteArray text = R"({"code":200,"info":{"occupys":[)";
    for (int i = 0; i < kLocks; ++i)
        text += (i > 0 ? "," : "")
            + QStringLiteral(R"({"groundId":%1,"startTime":%2})")
                  .arg(i % kGrounds + 1)
                  .arg((42 + i / kGrounds) * 1800)
                  .toUtf8();
    text += R"(],"orders":[)";
    int id = 0;
    for (int ground = 0; ground < kGrounds; ++ground) {
        for (int i = 0; i < kOrdersPerGround; ++i, ++id) {
            const int slot = i * 4 + ground % 3;
            text += (id > 0 ? "," : "")
                + QStringLiteral(
                    R"({"orderId":%1,"groundId":%2,"startTime":%3,"endTime":%4,"fixedBooking":%5,)"
                    R"("fixed_booking":%5,"statusId":%6,"customerType":%7,"realName":"会员%1号",)"
                    R"("mobile":"13800000000","cardId":"","remark":"","createTime":"2026-03-18T09:30:00+08:00"})")
                      .arg(id)
                      .arg(ground + 1)
                      .arg(slot * 1800)
                      .arg((slot + 2) * 1800)
                      .arg(id % 5 == 0 ? 1 : 0)
                      .arg(id % 3 + 1)
                      .arg(id % 2)
                      .toUtf8();
        }
    }
    return text + "]}}";
}

// Answers every request on loopback with the reply of its path.
class LocalService : public QTcpServer {
public:
    LocalService()
    {
        m_replies.insert("/setting/get_project", projects());
        m_replies.insert("/setting/get_venue_list", grounds());
        m_replies.insert("/booking/get_booking_info", day());
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        listen(QHostAddress::LocalHost, 0);
    }

private:
    void answer(QTcpSocket *socket)
    {
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        // GET requests only: no body follows the head.
        const QByteArray path = buffer.split(' ').value(1).split('?').value(0);
        buffer.remove(0, end + 4);
        const QByteArray body = m_replies.value(path, R"({"code":200,"info":[]})");
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
            + QByteArray::number(body.size()) + "\r\n\r\n" + body);
    }

    QHash<QByteArray, QByteArray> m_replies;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};

struct Scene {
    LocalService service;
    BookingController *controller = nullptr;
    std::unique_ptr<QWidget> window;
    BookingGridFrame *grid = nullptr;
};

Scene &scene()
{
    static Scene *built = [] {
        auto *s = new Scene;
        NetworkTool::instance().setBaseUrlForTesting(
            QUrl(QStringLiteral("http://127.0.0.1:%1").arg(s->service.serverPort())));
        s->controller = ControllerRegistry::put(std::make_unique<BookingController>());
        s->controller->loadData();
        if (!QTest::qWaitFor(
                [s] { return s->controller->isDayLoaded() && s->controller->rowCount() == kGrounds; }, 20000))
            qFatal("the day did not load");
        if (s->controller->columnCount() != 48)
            qFatal("the grid is not 200 by 48");
        s->window = std::make_unique<QWidget>();
        s->window->resize(1366, 768);
        auto *layout = new QVBoxLayout(s->window.get());
        layout->setContentsMargins(76 + 35, 0, 35, 0);
        s->grid = new BookingGridFrame(s->controller, {});
        layout->addWidget(s->grid);
        s->window->show();
        if (!QTest::qWaitForWindowExposed(s->window.get()))
            qFatal("no window");
        QCoreApplication::processEvents();
        return s;
    }();
    return *built;
}

// What shows of the grid painted again: the header row, the ground column
// and the body, each wholly.
void BM_PaintVisibleGrid(benchmark::State &state)
{
    Scene &s = scene();
    for (auto _ : state) {
        s.grid->headerRow()->viewport()->repaint();
        s.grid->groundColumn()->viewport()->repaint();
        s.grid->body()->viewport()->repaint();
    }
}
BENCHMARK(BM_PaintVisibleGrid)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// One step of the wheel to the right and one back, with what each exposes
// painted; counted per step.
void BM_ScrollStep(benchmark::State &state)
{
    Scene &s = scene();
    QScrollBar *bar = s.grid->body()->horizontalScrollBar();
    bar->setValue(400);
    QCoreApplication::processEvents();
    for (auto _ : state) {
        bar->setValue(440);
        QCoreApplication::processEvents();
        bar->setValue(400);
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_ScrollStep)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The reference: every cell of the day painted once by the same delegate.
void BM_PaintEveryCellOfTheDay(benchmark::State &state)
{
    Scene &s = scene();
    BookingGridBody *body = s.grid->body();
    QImage image(100, 40, QImage::Format_ARGB32_Premultiplied);
    QStyleOptionViewItem option;
    option.initFrom(body);
    option.widget = body;
    option.rect = QRect(0, 0, 100, 40);
    option.state &= ~QStyle::State_HasFocus;
    QAbstractItemModel *model = body->model();
    QAbstractItemDelegate *delegate = body->itemDelegate();
    for (auto _ : state) {
        QPainter painter(&image);
        for (int row = 0; row < model->rowCount(); ++row) {
            for (int column = 0; column < model->columnCount(); ++column)
                delegate->paint(&painter, option, model->index(row, column));
        }
    }
}
BENCHMARK(BM_PaintEveryCellOfTheDay)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    applyMainTheme(app);
    // Noon of the shown day: the morning's free slots have passed.
    Clock::setForTesting([] { return QDateTime(QDate(2026, 3, 18), QTime(12, 0)); });
    if (!initializeInterleaved(argc, argv))
        return 1;
    scene();
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double paint = reporter.medians["BM_PaintVisibleGrid"];
    // The scroll benchmark counts two steps per iteration.
    const double step = reporter.medians["BM_ScrollStep"] / 2;
    const double whole = reporter.medians["BM_PaintEveryCellOfTheDay"];
    std::printf("visible grid %.3f ms, whole day %.3f ms, scroll step %.3f ms\n", paint, whole, step);
    std::printf("full paint of the visible grid %.3f of a 16 ms frame (%.3f of the whole day's paint); "
                "one scroll step %.3f of a frame\n",
        paint / kFrameMs, whole > 0 ? paint / whole : 0, step / kFrameMs);
    return 0;
}
