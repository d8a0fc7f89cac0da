// The lifetime record's saved text and its load: the text the JSON library would write, read back whole, and
// damaged or partial texts.
#include "userStats/GTDataUser.h"

#include "engine/io/UserDefault.h"
#include "support/StatsFixture.h"

namespace tembril::test {
namespace {

using gtuser2::GTDataDay;
using gtuser2::GTDataUser;

class GTDataUserTest : public StatsJavaFixture {
protected:
    static engine::RefPtr<GTDataUser> load(const std::string& saved) {
        engine::UserDefault::getInstance()->setStringForKey(GTDataUser::kStoreKey, saved);
        engine::RefPtr<GTDataUser> user(GTDataUser::create());
        user->init();
        return user;
    }
};

TEST_F(GTDataUserTest, TheSavedTextIsCompactJsonThatReadsBackToTheSameRecord) {
    engine::RefPtr<GTDataUser> user = load("");
    for (const int index : {0, 1, 9, 10, 100, 729}) {
        GTDataDay* day = GTDataDay::create();
        day->loginGame();
        day->playSeconds = index;
        day->levels.push_back({index, 1, 3});
        user->setDay(index, day);
    }
    // Names that need escaping take the JSON library's path.
    user->day(9)->shouldDisplayPlacement("quote\"back\\slash\xe2\x80\xa8");
    user->setDay(5, GTDataDay::create());  // not logged in: saved as ""
    user->submitCounts[3] = 2;
    user->props = {{4, 1}, {2, 7}};
    user->customIntDic[1000] = -5;
    user->paySum = 0.1f;
    user->dbg = "line\nbreak";
    const std::string text = user->toJsonString();
    EXPECT_EQ(pz::Json::parse(text).dump(), text);
    const pz::Json json = pz::Json::parse(text);
    EXPECT_EQ(json["5"].string_value(), "");
    EXPECT_TRUE(json["6"].is_null());
    EXPECT_EQ(json["props"].string_value(), "2:7|4:1");
    EXPECT_EQ(json["totalPay"].number_value(), static_cast<double>(0.1f));

    // A day that was never logged in comes back as an empty slot, and is no longer saved.
    engine::RefPtr<GTDataUser> again = load(text);
    std::string withoutDay5 = text;
    withoutDay5.erase(withoutDay5.find("\"5\":\"\","), 7);
    EXPECT_EQ(again->toJsonString(), withoutDay5);
    EXPECT_EQ(again->day(5), nullptr);
    EXPECT_EQ(again->submitCounts[3], 2);
    EXPECT_EQ(again->dbg, "line\nbreak");
}

TEST_F(GTDataUserTest, ADamagedOrPartialSavedTextStartsOrFillsTheRecordSafely) {
    setNow(kDay0 + 5000);
    struct Case {
        const char* name;
        std::string saved;
        int firstLoginTime;
        int submitOfDay0;
        std::string props;
    };
    std::string submit730 = "4";
    for (int i = 1; i < GTDataUser::kDayCount; ++i)
        submit730 += ",1";
    const std::string submit729 = submit730.substr(0, submit730.size() - 2);
    const Case cases[] = {
        {"not JSON", "{\"firstLoginTime\":12", static_cast<int>(kDay0 + 5000), 0, ""},
        {"not an object", "[1,2]", static_cast<int>(kDay0 + 5000), 0, ""},
        {"730 submit counts", "{\"firstLoginTime\":7,\"submit\":\"" + submit730 + "\"}", 7, 4, ""},
        {"729 submit counts", "{\"firstLoginTime\":7,\"submit\":\"" + submit729 + "\"}", 7, 0, ""},
        {"731 submit counts", "{\"firstLoginTime\":7,\"submit\":\"" + submit730 + ",1\"}", 7, 0, ""},
        {"map items", "{\"firstLoginTime\":7,\"props\":\"3:1||3:9|x|5:2:8|:4\"}", 7, 0, "0:4|3:1|5:2"},
        {"wrong types", "{\"firstLoginTime\":\"7\",\"0\":5,\"totalPay\":\"x\",\"props\":[1]}", 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::RefPtr<GTDataUser> user = load(c.saved);
        EXPECT_EQ(user->firstLoginTime, c.firstLoginTime);
        EXPECT_EQ(user->submitCounts[0], c.submitOfDay0);
        EXPECT_EQ(user->getPropsString(), c.props);
        EXPECT_EQ(user->randomUUID.size(), 50u);
    }
}

}  // namespace
}  // namespace tembril::test
