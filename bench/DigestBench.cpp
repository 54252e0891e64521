// MD5 and CRC-32 of a 256 MiB file, beside md5sum on the same file (all from the page cache);
// and the folder walk with both digests, over the tree of real documents (with its folder of
// links to files and its large files) and over the generated tree of 100,000 small files, beside
// md5sum and rhash computing the same two digests over the same bytes as `xargs -P` spreads them
// over every core (ratio_to_md5sum_parallel, ratio_to_rhash_parallel; the goal is at most 1.1x
// rhash on 8 processes, ratio_to_rhash_p8). Both sides' CPU seconds are printed with them.
#include "WalkRuns.h"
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
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(FileSize));
}

void FileCRC32Throughput(benchmark::State& state)
{
    const std::string& path = TheFile();
    BuildCRC32Table();
    for (auto _ : state) {
        FileCRC32 crc(path);
        benchmark::DoNotOptimize(crc.GetText().data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(FileSize));
}

void Md5sumThroughput(benchmark::State& state)
{
    const std::string command = "md5sum '" + TheFile() + "' > /dev/null";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("md5sum failed");
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(FileSize));
}

// The same bytes as the walk reads: every file and every link to a file (md5sum and rhash read
// the link's target as the walk does), a few dozen names to a command line so that every core
// gets work until the end.
std::vector<benchtools::Tool> DigestTools(const walkbench::GeneratedTree& generated)
{
    const std::string files =
        "find " + walkbench::Quoted(generated.tree) + " \\( -type f -o -xtype f \\) -print0 | xargs -0 -n 32 ";
    return {{"md5sum_parallel", files + "-P \"$(nproc)\" md5sum > /dev/null"},
            {"rhash_parallel", files + "-P \"$(nproc)\" rhash --crc32 --md5 > /dev/null"},
            {"rhash_p8", files + "-P 8 rhash --crc32 --md5 > /dev/null"}};
}

void DigestWalk(benchmark::State& state)
{
    walkbench::RunWalks(state, walkbench::Tree(), true, DigestTools(walkbench::Tree()));
}

void DocumentsDigestWalk(benchmark::State& state)
{
    walkbench::RunWalks(state, walkbench::DocumentsTree(), true, DigestTools(walkbench::DocumentsTree()));
}

} // namespace

BENCHMARK(DocumentsDigestWalk)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(DigestWalk)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(FileMD5Throughput)->Unit(benchmark::kMillisecond);
BENCHMARK(FileCRC32Throughput)->Unit(benchmark::kMillisecond);
BENCHMARK(Md5sumThroughput)->Unit(benchmark::kMillisecond)->UseRealTime();
