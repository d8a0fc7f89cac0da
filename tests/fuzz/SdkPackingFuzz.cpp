// Fuzzes what the SDK reads from outside: any bytes are unscrambled, unpacked and inflated, and extracted as a
// downloaded zip package inside a sandbox folder. A packed text must come back as it went in, and no archive
// may write anything outside the folder it lies in, leave a half-written file, or unpack to more than the
// package limit.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "sdk/Tool/PayloadPacking.h"
#include "sdk/Tool/VorlundTool.h"

namespace {

namespace fs = std::filesystem;

fs::path gSandbox;  // holds only the package folder, a few levels down, so that a climb lands inside it
fs::path gPackageFolder;

void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
    std::abort();
}

void checkPacking(const std::string& input) {
    VorlundTool* tool = VorlundTool::getInstance();
    (void)tool->decrypt(input);
    (void)tool->decompress(input);
    (void)sdk::packing::unGzip(input);
    uint8_t buffer[512];
    size_t written = 0;
    (void)sdk::packing::gzDecompress(reinterpret_cast<const uint8_t*>(input.data()), input.size(), buffer,
                                     sizeof buffer, written);
    if (written > sizeof buffer) fail("gzDecompress overran", std::to_string(written));
    const std::string kept = input.substr(0, input.find('\0'));
    if (tool->decrypt(tool->encrypt(input)) != kept) fail("scrambled text changed", kept);
    if (tool->decompress(tool->compress(input)) != input) fail("packed text changed", input);
}

void checkExtraction(const uint8_t* data, size_t size) {
    fs::create_directories(gPackageFolder);
    const fs::path zip = gPackageFolder / "pack.zip";
    {
        std::ofstream out(zip, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    (void)VorlundTool::getInstance()->unCompress(zip.string(), "");
    // Only the folders on the way down to the package's folder may exist outside it.
    uintmax_t unpacked = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(gSandbox)) {
        const std::string path = entry.path().string();
        const bool onTheWay = entry.is_directory() && gPackageFolder.string().rfind(path, 0) == 0;
        const bool inside = path.rfind(gPackageFolder.string() + "/", 0) == 0;
        if (!onTheWay && !inside) fail("an archive wrote outside its folder", path);
        if (entry.path().filename().string().rfind(".tmp-", 0) == 0) fail("a half-written file stayed", path);
        if (entry.is_regular_file() && entry.path() != zip) unpacked += entry.file_size();
    }
    if (unpacked > VorlundTool::kMaxPackageBytes) fail("an archive unpacked past the limit", std::to_string(unpacked));
    fs::remove_all(gPackageFolder);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string pattern = (fs::temp_directory_path() / "sdk-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    gSandbox = pattern;
    gPackageFolder = gSandbox / "a" / "b" / "c" / "package";
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(gSandbox, ignored);
    });
    VorlundTool::getInstance()->seedRandomEx(1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    checkPacking(std::string(reinterpret_cast<const char*>(data), size));
    checkExtraction(data, size);
    return 0;
}
