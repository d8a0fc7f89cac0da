/// The SDK's value store, kept on the Java side.
#pragma once

class VorlundFile {
public:
    /// The process-wide store, made on first use.
    static VorlundFile* getInstance();
    /// Whether this user's statistics are uploaded: -1 never set, 0 not uploaded, 1 uploaded. Read once a run.
    int getGTStatisticsUserState();

private:
    VorlundFile();
    bool _stateRead = false;
    int _state = -1;
};
