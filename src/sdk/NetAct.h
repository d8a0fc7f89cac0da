/// The request kinds of the maker's gateways. Both gateway clients share this numbering; each maps only its own
/// kinds to an endpoint, and a kind it does not map has no address there. The values are plain ints that
/// callers pass around, so they must stay as they are.
#pragma once

enum NET_ACT {
    NET_ACT_HOUSE_AD_PLACEMENT = 0,
    NET_ACT_HOUSE_AD_SHOW = 1,
    NET_ACT_HOUSE_AD_CLICK = 2,
    NET_ACT_HOUSE_AD_TRACKING = 3,
    NET_ACT_USER_INFO = 4,
    NET_ACT_USER_LEAVE = 5,
    NET_ACT_USER_LEVELS = 6,
    NET_ACT_SERVER_CONFIG = 7,
    NET_ACT_AD_POSITION = 8,
    NET_ACT_AD_POSITION_DAY = 9,
    NET_ACT_APP_FLOOR_LIST = 10,
    NET_ACT_LEVEL_STATISTICS = 11,
    NET_ACT_REPLAY_STATISTICS = 12,
    NET_ACT_STATISTICS_REPORT = 13,
    NET_ACT_HEAVY_CLICKER = 14,
    NET_ACT_S2S_CALL = 15,
    NET_ACT_SKIP_USER = 16,
    NET_ACT_ATTRIBUTION_LOG = 17,
    NET_ACT_SAVED_RECORD = 18,
    NET_ACT_ITEM_COUNT = 19,
    NET_ACT_PURCHASE = 20,
    NET_ACT_RETENTION_TIME = 21,
    NET_ACT_RETENTION_DAILY = 22,
    NET_ACT_RETENTION_CHECK = 23,
    NET_ACT_RETENTION_RECORD = 24,
    NET_ACT_UNUSED = 25,
    NET_ACT_NETWORK_PROBE = 26,
};
