// Fuzzes the user statistics' stored records: day texts, whole saved records and unsent prop and purchase
// records. Whatever is read must save as the JSON library would write it, and once read back from what it
// saved, a record must save the same text again.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/Ref.h"
#include "engine/io/UserDefault.h"
#include "userStats/DeviceIdUtils.h"
#include "userStats/GTDataDay.h"
#include "userStats/GTDataProp.h"
#include "userStats/GTDataUser.h"
#include "util/Json.h"

namespace {

namespace fs = std::filesystem;

void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
    std::abort();
}

void checkDay(const std::string& input) {
    const std::string once = gtuser2::GTDataDay::create(input)->toJsonString();
    const std::string twice = gtuser2::GTDataDay::create(once)->toJsonString();
    if (once != twice) fail("a day text does not read back", once + " / " + twice);
}

std::string saveLoaded(const std::string& saved) {
    engine::UserDefault::getInstance()->setStringForKey(gtuser2::GTDataUser::kStoreKey, saved);
    engine::RefPtr<gtuser2::GTDataUser> user(gtuser2::GTDataUser::create());
    user->loadAllLocalData();
    return user->toJsonString();
}

void checkRecord(const std::string& input) {
    const std::string once = saveLoaded(input);
    const pz::Json json = pz::Json::parse(once);
    if (!json.is_object() || json.dump() != once) fail("a saved record is not the library's JSON", once);
    // A day that was never logged in saves as "" and reads back as no day, so the text settles on the second save.
    const std::string twice = saveLoaded(once);
    const std::string thrice = saveLoaded(twice);
    if (twice != thrice) fail("a saved record does not read back", twice + "\n" + thrice);
}

void checkEventRecords(const std::string& input) {
    if (gtuser2::GTDataProp* prop = gtuser2::GTDataProp::create(input)) (void)pz::Json(prop->toJson()).dump();
    if (gtuser2::GTDataPurchase* purchase = gtuser2::GTDataPurchase::create(input))
        (void)pz::Json(purchase->toJson()).dump();
}

fs::path gFolder;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string pattern = (fs::temp_directory_path() / "stats-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    gFolder = pattern;
    setenv("TEMBRIL_DATA_DIR", (gFolder.string() + "/").c_str(), 1);
    // A known identifier, so that loading asks no Java layer for one.
    engine::UserDefault::getInstance()->setStringForKey(DeviceIdUtils::kStoreKey, "fuzz-device");
    std::atexit([] {
        engine::UserDefault::destroyInstance();
        std::error_code ignored;
        fs::remove_all(gFolder, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3) {
        case 0: checkDay(input); break;
        case 1: checkRecord(input); break;
        default: checkEventRecords(input); break;
    }
    // No frames run here, so the records created for this input are released now.
    engine::AutoreleasePool::current().drain();
    return 0;
}
