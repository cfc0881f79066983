// The cost of turning a large customer-list reply into records, against the
// cost of reading its JSON alone.
#include "api/base_entity.h"
#include "common/json.h"
#include "model/customer_model.h"
#include "model/record_list.h"

#include <benchmark/benchmark.h>

#include <QByteArray>

#include <cstdio>
#include <map>
#include <string>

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

void BM_WholeDecode(benchmark::State &state)
{
    const QByteArray reply = customerListReply();
    for (auto _ : state) {
        std::optional<Json> json = JsonUtils::parse(reply);
        std::optional<BaseEntity> entity = BaseEntity::fromJson(std::move(*json));
        QList<CustomerModel> customers = listFromJson<CustomerModel>(*entity->info);
        if (customers.size() != kRows) {
            state.SkipWithError("rows lost");
        }
        benchmark::DoNotOptimize(customers);
    }
    state.SetBytesProcessed(state.iterations() * reply.size());
}
BENCHMARK(BM_WholeDecode)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_BareParse(benchmark::State &state)
{
    const QByteArray reply = customerListReply();
    for (auto _ : state) {
        std::optional<Json> json = JsonUtils::parse(reply);
        benchmark::DoNotOptimize(json);
    }
    state.SetBytesProcessed(state.iterations() * reply.size());
}
BENCHMARK(BM_BareParse)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The envelope copying its payload instead of taking it over.
void BM_ParseAndCopyingEnvelope(benchmark::State &state)
{
    const QByteArray reply = customerListReply();
    for (auto _ : state) {
        std::optional<Json> json = JsonUtils::parse(reply);
        std::optional<BaseEntity> entity = BaseEntity::fromJson(*json);
        benchmark::DoNotOptimize(entity);
    }
    state.SetBytesProcessed(state.iterations() * reply.size());
}
BENCHMARK(BM_ParseAndCopyingEnvelope)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The console report, plus the median CPU time of each benchmark for the
// ratio (the median of repetitions, as other work on the machine disturbs single runs).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                seconds[run.run_name.function_name] = run.GetAdjustedCPUTime();
            } else if (run.run_type == Run::RT_Iteration && !seconds.count(run.run_name.function_name)) {
                seconds[run.run_name.function_name] = run.GetAdjustedCPUTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
};

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    std::printf("Reply: %d customers, %lld bytes\n", kRows, qlonglong(customerListReply().size()));
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto whole = reporter.seconds.find("BM_WholeDecode");
    const auto bare = reporter.seconds.find("BM_BareParse");
    if (whole != reporter.seconds.end() && bare != reporter.seconds.end() && bare->second > 0) {
        std::printf("Whole decode / bare parse: %.2fx (aim: within 2x)\n", whole->second / bare->second);
    }
    benchmark::Shutdown();
    return 0;
}
