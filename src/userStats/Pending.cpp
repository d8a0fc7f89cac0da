/// Bodies that stand in until the user statistics record is built: they keep nothing.
#include "userStats/GTUser.h"

gtuser2::GTUser* g_gt2 = nullptr;

namespace gtuser2 {

GTUser* GTUser::getInstance() {
    static GTUser* instance = new GTUser();
    return instance;
}

void GTUser::updateCustomIntDic(int, int) {}
void GTUser::setCustomInt3(int) {}
void GTUser::setCustomInt4(int) {}

}  // namespace gtuser2
