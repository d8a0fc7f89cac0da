/// The base of switchable modules: an enabled flag, a group number, and a hook that runs on switching on.
#pragma once

class PzModule {
public:
    PzModule() = default;

    /// Stores the flag, runs `enableInit` when on, and returns the flag.
    bool setEnable(bool on);
    /// Enabled only for this module's own group number.
    bool setEnable(int group);
    bool enable() const { return enableFlag; }
    int group() const { return groupId; }
    void setGroup(int group) { groupId = group; }

    virtual void enableInit() {}

protected:
    // Modules are not deleted through this base.
    ~PzModule() = default;

private:
    bool enableFlag = false;
    int groupId = -1;
};
