/// The send throttle of the two statistics uploads: the full retention record and the user statistics record.
/// Every send passes during the first three UTC days after the first launch; later an acknowledged send of a
/// type holds the next one of that type back for 300 s (days 3 to 5) or 600 s (day 6 on). Nothing is stored:
/// each process starts with no send on record, and going to the background clears both records.
#pragma once

#include <map>

class ServerSendController {
public:
    enum SERVER_TYPE {
        SERVER_TYPE_RETAINED = 0,  ///< the full retention record
        SERVER_TYPE_GT_USER = 1,   ///< the user statistics record
    };

    static ServerSendController* getInstance();

    /// Whether a send of the type may go out now.
    bool isSendCheckOk(SERVER_TYPE type) const;
    /// The rule itself; `firstLaunchSec` does not enter it.
    bool isSendCheckOk(int lastSendSec, int firstLaunchSec, int firstLaunchDay, int nowSec) const;
    /// The server acknowledged a send of the type now.
    void onSendSuccess(SERVER_TYPE type);
    /// Forgets both sends, unless a full-screen ad is on screen (it too sends the app to the background).
    void resetAllOnPause();

private:
    ServerSendController();

    std::map<SERVER_TYPE, int> _lastSendSec;
    int _firstLaunchSec = 0;
    int _firstLaunchDay = 0;
};
