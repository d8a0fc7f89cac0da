/// The prop and purchase records that the user statistics send one by one: the change of a prop's number or a
/// purchase, with the context of the moment and a running index per kind. Twins: both share GTDataEvent.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "util/Json.h"

namespace gtuser2 {

/// What a prop record and a purchase record have in common.
class GTDataEvent : public engine::Ref {
public:
    int pltid = 0;
    int customInt1 = 0;
    int customInt2 = 0;
    int firstLoginTime = 0;
    int level = 0;
    int maxLevel = 0;
    int dayIndex = 0;
    int playMinutes = 0;
    int timeZoneHour = 0;
    int time = 0;
    int autoIndex = 0;
    std::vector<int> related;

protected:
    /// Fills the shared fields and takes the next index under `autoIndexKey`.
    void initCommon(int pltid, const std::vector<int>& related, int customInt1, int customInt2, int level, int dayIndex,
                    int playSeconds, int firstLoginTime, const char* autoIndexKey);
    /// Reads the shared fields from a parsed record.
    void readCommon(const pz::Json& json);
    /// The shared members, with the two identifiers read now.
    std::map<std::string, pz::Json> commonJson() const;
    static int _newAutoIndex(const char* key);
};

class GTDataProp : public GTDataEvent {
public:
    static constexpr const char* kAutoIndexKey = "user_data_gt_autIndex_prop_202";

    static GTDataProp* create(int pltid, int propId, int count, const std::vector<int>& related, int customInt1,
                              int customInt2, int level, int dayIndex, int playSeconds, int firstLoginTime);
    /// Null when the text does not parse.
    static GTDataProp* create(const std::string& json);
    bool init(int pltid, int propId, int count, const std::vector<int>& related, int customInt1, int customInt2,
              int level, int dayIndex, int playSeconds, int firstLoginTime);
    bool init(const std::string& json);
    std::map<std::string, pz::Json> toJson() const;

    int propId = 0;
    int propCount = 0;

private:
    GTDataProp() = default;
};

class GTDataPurchase : public GTDataEvent {
public:
    static constexpr const char* kAutoIndexKey = "user_data_gt_autIndex_purchase_202";

    static GTDataPurchase* create(int pltid, int productId, float price, const std::vector<int>& related,
                                  int customInt1, int customInt2, int level, int dayIndex, int playSeconds,
                                  int firstLoginTime);
    static GTDataPurchase* create(const std::string& json);
    bool init(int pltid, int productId, float price, const std::vector<int>& related, int customInt1, int customInt2,
              int level, int dayIndex, int playSeconds, int firstLoginTime);
    bool init(const std::string& json);
    std::map<std::string, pz::Json> toJson() const;

    int productId = 0;
    float price = 0;

private:
    GTDataPurchase() = default;
};

}  // namespace gtuser2
