// The cost of turning a large customer-list reply into records, against the
// cost of simdjson's bare DOM parse of the same bytes.
#include "api/base_entity.h"
#include "common/json.h"
#include "median_reporter.h"
#include "model/customer_model.h"
#include "model/record_list.h"

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <QByteArray>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 10000;

QByteArray customerListReply()
{
    static const QByteArray reply = [] {
        QByteArray text = R"({"code":200,"info":[)";
        for (int i = 0; i < kRows; ++i) {
            if (i > 0) {
                text += ',';
            }
            text += QStringLiteral(R"({"id":%1,"realname":"会员%1号","icon":"assets/images/avatar%2.png",)"
                                   R"("mobile":"138%3","gender":%4,"year":1990,"month":%5,"day":%6,)"
                                   R"("statusId":1,"cardCount":%7,"remark":"周末常来，偏好靠窗的场地"})")
                        .arg(i)
                        .arg(i % 5 + 1)
                        .arg(i, 8, 10, QLatin1Char('0'))
                        .arg(i % 2)
                        .arg(i % 12 + 1)
                        .arg(i % 28 + 1)
                        .arg(i % 4)
                        .toUtf8();
        }
        text += R"(],"total":10000})";
        return text;
    }();
    return reply;
}

// The reference: simdjson's own DOM parse of the same bytes, into a parser and
// a padded copy of the text that are both reused, as its fastest use is.
void BM_SimdjsonDomParse(benchmark::State &state)
{
    const QByteArray reply = customerListReply();
    const simdjson::padded_string padded(reply.constData(), size_t(reply.size()));
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element root;
        if (parser.parse(padded).get(root) != simdjson::SUCCESS) {
            state.SkipWithError("not parsed");
        }
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(state.iterations() * reply.size());
}
BENCHMARK(BM_SimdjsonDomParse)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// What the client does with every answer: the bytes read into a reply, the
// envelope, and one record per row; the reply's parsed tree is freed on the
// way, as it is after a handler has run. The records themselves live on in a
// controller until its list is replaced, so their release is timed apart.
void BM_WholeDecode(benchmark::State &state)
{
    const QByteArray reply = customerListReply();
    for (auto _ : state) {
        QList<CustomerModel> customers;
        {
            std::optional<Json> json = JsonUtils::parse(reply);
            std::optional<BaseEntity> entity = BaseEntity::fromJson(*json);
            customers = listFromJson<CustomerModel>(*entity->info);
        }
        if (customers.size() != kRows) {
            state.SkipWithError("rows lost");
        }
        benchmark::DoNotOptimize(customers);
        state.PauseTiming();
        customers = {};
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * reply.size());
}
BENCHMARK(BM_WholeDecode)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The release of those records, when a controller replaces its list.
void BM_RecordsRelease(benchmark::State &state)
{
    const QByteArray reply = customerListReply();
    for (auto _ : state) {
        state.PauseTiming();
        QList<CustomerModel> customers = listFromJson<CustomerModel>(*JsonUtils::parse(reply)->find("info"));
        state.ResumeTiming();
        customers = {};
        benchmark::DoNotOptimize(customers);
    }
}
BENCHMARK(BM_RecordsRelease)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The client's reader alone (the parse inside the whole decode).
void BM_ReaderParse(benchmark::State &state)
{
    const QByteArray reply = customerListReply();
    for (auto _ : state) {
        std::optional<Json> json = JsonUtils::parse(reply);
        benchmark::DoNotOptimize(json);
    }
    state.SetBytesProcessed(state.iterations() * reply.size());
}
BENCHMARK(BM_ReaderParse)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    if (!initializeInterleaved(argc, argv)) {
        return 1;
    }
    std::printf("Reply: %d customers, %lld bytes\n", kRows, qlonglong(customerListReply().size()));
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (const double ratio = reporter.ratio("BM_WholeDecode", "BM_SimdjsonDomParse"); ratio > 0) {
        std::printf("Whole decode / simdjson DOM parse: %.2fx (aim: within 4x)\n", ratio);
    }
    benchmark::Shutdown();
    return 0;
}
