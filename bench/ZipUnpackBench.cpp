// The unpack of a level package shaped like the largest ones (about 4 MB unpacked, enciphered, a few pictures and
// small files) through the toolbox, which streams each entry through a temporary file, beside the bare way of
// reading each entry whole into memory and writing it in one go; and the refusal of a package whose one entry
// declares 1 TiB, which costs as little as opening it.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <random>
#include <string>

#include "engine/io/FileUtils.h"
#include "engine/io/ZipFile.h"
#include "sdk/Tool/VorlundTool.h"
#include "support/ZipWriter.h"

namespace {

namespace fs = std::filesystem;
using tembril::test::ZipWriter;

constexpr const char* kPassword = "Pk8pS5sS5dC3eF4lV7rF6l";
// Stays empty until main fills it, and must end in a slash because paths are made by plain
// concatenation. While it is empty, placeZip would delete and recreate a "level" folder in the
// working directory.
std::string g_folder;

// Keeps the low byte of each generator output. A fixed seed gives the same bytes on every run, so
// the package stays comparable, while different seeds keep the three pictures from being copies of
// each other.
std::string noise(size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string text(size, '\0');
    for (char& c : text)
        c = static_cast<char>(random());
    return text;
}

/// Pictures do not shrink when deflated; the scene files do.
engine::Bytes levelPackage() {
    // Unpacked sizes: 1600 + 900 + 900 KiB of noise, just over 600 KiB of scene text and 8 x 4000
    // bytes of maps, about 4.1 million bytes in all.
    ZipWriter writer;
    writer.add("L_pieces48/", "", kPassword);
    writer.add({"L_pieces48/L_pieces48_bk.webp", noise(1600 << 10, 1), kPassword, true});
    writer.add({"L_pieces48/L_lock.webp", noise(900 << 10, 2), kPassword, true});
    writer.add({"L_pieces48/L_unlock.webp", noise(900 << 10, 3), kPassword, true});
    std::string scene;
    // Stops at the first whole record that reaches 614400 bytes, so the text overshoots by less
    // than one record.
    while (scene.size() < (600 << 10))
        scene += R"({"bone":"sail","x":12.5,"y":-3.25,"rotate":90,"frames":[0,1,2,3]},)";
    writer.add({"L_pieces48/L_pieces48_sails.json", scene, kPassword, true});
    for (int i = 0; i < 8; ++i)
        writer.add({"L_pieces48/map" + std::to_string(i) + ".json", scene.substr(0, 4000), kPassword, true});
    return writer.finish();
}

// Empties the level folder first, so that no iteration finds files unpacked by the one before. The
// path must lie directly in that folder, the only one created here.
void placeZip(const engine::Bytes& zip, const std::string& path) {
    fs::remove_all(g_folder + "level");
    fs::create_directories(g_folder + "level");
    engine::FileUtils::getInstance()->writeDataToFile(zip, path);
}

void UnpackLevelPackage(benchmark::State& state) {
    const engine::Bytes zip = levelPackage();
    const std::string path = g_folder + "level/L_pieces48.zip";
    for (auto _ : state) {
        // Wiping the folder and writing the package again are left out of the measured time.
        state.PauseTiming();
        placeZip(zip, path);
        state.ResumeTiming();
        if (!VorlundTool::getInstance()->unCompress(path, kPassword)) state.SkipWithError("the package did not unpack");
    }
    // Counts the packed size in millions of bytes, not the unpacked size.
    state.counters["zip_MB"] = static_cast<double>(zip.size()) / 1e6;
}

void WholeEntriesInMemory(benchmark::State& state) {
    const engine::Bytes zip = levelPackage();
    const std::string path = g_folder + "level/L_pieces48.zip";
    engine::FileUtils* files = engine::FileUtils::getInstance();
    for (auto _ : state) {
        state.PauseTiming();
        placeZip(zip, path);
        state.ResumeTiming();
        const auto archive = engine::ZipFile::open(path, kPassword);
        for (const std::string& name : archive->listEntries()) {
            const std::string target = g_folder + "level/" + name;
            // A name ending in a slash is a folder, such as "L_pieces48/", and has no content to
            // read.
            if (name.back() == '/') {
                files->createDirectory(target);
                continue;
            }
            engine::Bytes bytes;
            if (!archive->readEntry(name, bytes) || !files->writeDataToFile(bytes, target)) {
                state.SkipWithError("an entry did not unpack");
            }
        }
        // Deleting the package falls inside the timed span.
        files->removeFile(path);
    }
}

void RefuseA1TiBEntry(benchmark::State& state) {
    ZipWriter writer;
    // The entry holds four bytes, but its last field declares 1 << 40 = 1099511627776.
    writer.add({"a.bin", "tiny", "", false, uint64_t{1} << 40});
    const engine::Bytes zip = writer.finish();
    const std::string path = g_folder + "level/hostile.zip";
    for (auto _ : state) {
        state.PauseTiming();
        placeZip(zip, path);
        state.ResumeTiming();
        // The check is the reverse of the one in UnpackLevelPackage: here a successful unpack is
        // the error.
        if (VorlundTool::getInstance()->unCompress(path, "")) state.SkipWithError("the package was taken");
    }
}

BENCHMARK(WholeEntriesInMemory)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(UnpackLevelPackage)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(RefuseA1TiBEntry)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // mkdtemp replaces the X's in place, so this must be a writable array and not a pointer to a
    // literal.
    char pattern[] = "/tmp/tembril-zip-bench-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    // Must be set before the benchmarks run, since each builds its paths from it.
    g_folder = std::string(pattern) + "/";
    benchmark::RunSpecifiedBenchmarks();
    fs::remove_all(g_folder);
    return 0;
}
