// MD5 and CRC-32 of a 256 MiB file, beside md5sum on the same file (all from the page cache);
// and the folder walk with both digests over the generated tree of 100,000 files beside
// `find -type f -print0 | xargs -0 md5sum` over the same files (ratio_to_md5sum; the goal is at
// most 1.1).
#include "ToolTiming.h"
#include "WalkBenchTree.h"
#include "inspection/FolderInspection.h"
#include "model/digests/FileCRC32.h"
#include "model/digests/FileMD5.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t FileSize = std::size_t{256} << 20;

// The file is written once per run and removed at exit.
class BenchFile {
public:
    BenchFile()
        : path_((std::filesystem::temp_directory_path() / ("qdx-digest-bench-" + std::to_string(::getpid()))).string())
    {
        std::mt19937_64 generator(42);
        std::vector<std::uint64_t> block(1 << 17);
        std::ofstream out(path_, std::ios::binary);
        for (std::size_t written = 0; written < FileSize; written += block.size() * sizeof block[0]) {
            for (std::uint64_t& word : block)
                word = generator();
            out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size() * 8));
        }
    }
    ~BenchFile() { std::filesystem::remove(path_); }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

const std::string& TheFile()
{
    static const BenchFile file;
    return file.Path();
}

void FileMD5Throughput(benchmark::State& state)
{
    const std::string& path = TheFile();
    std::array<std::uint8_t, 16> digest{};
    for (auto _ : state) {
        FileMD5 md5(path, digest);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FileSize));
}

void FileCRC32Throughput(benchmark::State& state)
{
    const std::string& path = TheFile();
    BuildCRC32Table();
    for (auto _ : state) {
        FileCRC32 crc(path);
        benchmark::DoNotOptimize(crc.GetText().data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FileSize));
}

void Md5sumThroughput(benchmark::State& state)
{
    const std::string command = "md5sum '" + TheFile() + "' > /dev/null";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("md5sum failed");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FileSize));
}

void DigestWalk(benchmark::State& state)
{
    using namespace walkbench;
    const GeneratedTree& generated = Tree();
    SilentUserInterface silent;
    UserInterface* previous = SetUserInterface(&silent);
    const TraceToNull trace;
    const std::unique_ptr<Anchor> anchor = MakeAnchor(generated);
    anchor->ComputeMd5 = true;
    anchor->ComputeCrc = true;
    double ours = 0;
    for (auto _ : state) {
        anchor->CurrentFolder = generated.tree.string();
        const auto start = std::chrono::steady_clock::now();
        {
            FolderInspection inspection;
        }
        ours += benchtools::Seconds(std::chrono::steady_clock::now() - start);
        if (!LastInspectionSucceeded)
            state.SkipWithError("the inspection failed");
        anchor->PendingResult.Reset();
    }
    SetUserInterface(previous);
    const double md5sum = benchtools::CommandSeconds("find '" + generated.tree.string()
                                                     + "' -type f -print0 | xargs -0 md5sum > /dev/null");
    if (md5sum == 0)
        state.SkipWithError("the md5sum pipeline failed");
    state.counters["md5sum_ms"] = md5sum * 1000;
    state.counters["ratio_to_md5sum"] = md5sum > 0 ? ours / static_cast<double>(state.iterations()) / md5sum : 0;
}

} // namespace

BENCHMARK(DigestWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(FileMD5Throughput)->Unit(benchmark::kMillisecond);
BENCHMARK(FileCRC32Throughput)->Unit(benchmark::kMillisecond);
BENCHMARK(Md5sumThroughput)->Unit(benchmark::kMillisecond)->UseRealTime();
