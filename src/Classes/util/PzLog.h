/// The debug event log: lines shown on screen in a panel, written with two summary reports to text files, and
/// on-screen debug buttons. It is a module that starts disabled; while disabled every call returns at once.
/// One global instance, `g_log`. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/widgets/Control.h"
#include "util/GB_UserDefault.h"
#include "util/PzModule.h"
#include "util/RefGuard.h"

namespace engine {
class ControlButton;
class Node;
class Scene;
}  // namespace engine

class PzLog : public PzModule, public engine::Ref {
public:
    enum ShieldPos { TOP = 1, BOTTOM = 2 };

    /// The store's key while the log is enabled, and the key of the main switch in it.
    static constexpr const char* kDataKey = "2021_11_02_20_14_PzLogData";
    static constexpr int kMaxShownLines = 30;

    static std::string LogFilePath;
    static int LogFileID;
    static const char* const LogFileFormat;
    static const char* const ReportFileFormat;
    static const char* const ReportFileFormat2;
    /// Every line logged in this run, oldest first.
    static std::vector<std::string> AllLog;

    static PzLog& instance();

    void enableInit() override;

    void visualLog(const std::string& line);
    void visualLog(const std::string& platform, const std::string& event, const std::string& params);
    void visualLog(const std::string& platform, const std::string& event,
                   const std::map<std::string, std::string>& params);
    /// Sets the folder of the log files when it exists, and picks this run's file number.
    void setLogPath(const std::string& folder);
    void saveLogToLocal();
    void reportLogToLocal();
    /// The nodes follow the main switch and the debug state.
    void debugNodes(const std::vector<engine::Node*>& nodes);
    void update(float seconds);

    void clickMainSwitch(engine::Ref* sender, engine::Control::EventType event);
    void clickDebugSwitch(engine::Ref* sender, engine::Control::EventType event);
    void clickCloseLog(engine::Ref* sender, engine::Control::EventType event);

    static int getAllControlEvent();
    static engine::Vec2 posInVisibleSize(float x, float y);
    static engine::Scene* getVisualScene();
    static void visualInSize(engine::Node* node, const engine::Size& size);
    static void unifyTitle(engine::ControlButton* button, const std::string& title, bool fit);
    static void unifyBackground(engine::Ref* button, const std::string& normal, std::string highlighted,
                                std::string disabled, std::string selected);
    /// A 2 x 2 picture from 16 RGBA bytes, cached as a texture and a frame under the name (once).
    static void cacheImage(const std::string& name, const unsigned char* rgba);
    static engine::ControlButton* createDebugButton(const std::string& title, float fontSize);
    static void refEnable(engine::Ref* object, bool on);
    void addShield(engine::Node* node, ShieldPos position);

    bool getMainSwitch() const { return mainSwitch; }
    bool getDebugSwitch() const { return debugSwitch; }
    void setDebugSwitchFunc(std::function<bool()> function) { debugSwitchFunc = std::move(function); }
    engine::Node* getLogPanel() const { return logPanel.get(); }
    engine::ControlButton* getMainSwitchButton() const { return mainSwitchButton.get(); }
    GB_UserDefault& getLogData() { return logData; }

    /// Self test: switches the log on and off, and logs a line of each form.
    void pzTest();

private:
    PzLog();
    ~PzLog() override;

    void showPanel(engine::Scene* scene);
    void writeFile(const char* format, const std::string& text) const;

    GB_UserDefault logData;
    std::string mainSwitchKey = "0";
    bool mainSwitch = false;
    bool debugSwitch = false;
    std::function<bool()> debugSwitchFunc;
    std::vector<std::string> showLogs;
    RefFuncPool funcPool;
    engine::WeakPtr<engine::Node> logPanel;
    engine::RefPtr<engine::ControlButton> mainSwitchButton;
    engine::RefPtr<engine::ControlButton> debugSwitchButton;
};

/// The log. The platform's logging library exports a function of this plain name, so the variable lives in a
/// namespace (its linker symbol is then distinct) and is brought into the global scope for callers.
namespace pz {
extern PzLog* g_log;
}  // namespace pz
using pz::g_log;
