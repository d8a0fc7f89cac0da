/// The debug event log: its lines, panel, files and debug buttons.
#include "util/PzLog.h"

#include <cctype>
#include <cstdio>
#include <limits>

#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/ControlButton.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/LayerColor.h"
#include "kelream/SceneEntry.h"
#include "sdk/VorlundFile.h"
#include "ui/QCoreLayer.h"
#include "util/PzNode.h"
#include "util/PzSprite.h"

// Records debug event lines, writes them to numbered files and shows them on screen in a panel
// that a tap closes. visualLog appends to AllLog, rewrites the files from that whole list and,
// while mainSwitch is on, queues the line in showLogs. update, which enableInit schedules, turns
// the queue into a panel, runs the functions registered by debugNodes and keeps the debug buttons
// in the current scene. Nothing reaches a file until setLogPath has set the folder and file
// number.
std::string PzLog::LogFilePath;
int PzLog::LogFileID = 0;
const char* const PzLog::LogFileFormat = "VisualLog%d.txt";
const char* const PzLog::ReportFileFormat = "VisualLog%dReport.txt";
const char* const PzLog::ReportFileFormat2 = "VisualLog%dReport2.txt";
std::vector<std::string> PzLog::AllLog;

// This initialiser builds the log during static initialisation. The static members above come
// first in the same file, so they are already constructed by then.
PzLog* pz::g_log = &PzLog::instance();

namespace {

using EventType = engine::Control::EventType;
using State = engine::Control::State;

constexpr int kUpdatePriority = std::numeric_limits<int>::min() + 1;
constexpr const char* kBackgroundEvent = "appEnterBackground";
// The self test's scene: a layer with the members "sprite", "subLayer" and "button".
constexpr const char* kDemoScene = "demo.kelream";
constexpr const char* kMainSwitchTitle = "显示开关";
constexpr float kMainSwitchFontSize = 30;
constexpr float kLogFontSize = 30;
constexpr float kHintFontSize = 40;
constexpr const char* kCloseHint = "任意点击关闭";
constexpr const char* kNotUploaded = "\t(不上传GT)";
constexpr engine::Color4B kPanelColour(0, 0, 0, 200);
constexpr engine::Color3B kDebugRed(255, 0, 0);
constexpr engine::Color3B kQuietGrey(166, 166, 166);
constexpr float kFitMargin = 1.2f;
// Two by two pixels of four bytes each make the 16 bytes of the arrays below, so the side and the
// arrays have to change together.
constexpr int kPictureSide = 2;

constexpr const char* kScarlet = "DebugButtonScarlet";
constexpr const char* kBlack = "DebugButtonBlack";
constexpr const char* kGrey = "DebugButtonGrey";
constexpr unsigned char kScarletBytes[16] = {220, 60, 50, 255, 220, 60, 50, 255, 220, 60, 50, 255, 220, 60, 50, 255};
constexpr unsigned char kBlackBytes[16] = {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255};
constexpr unsigned char kGreyBytes[16] = {96, 96, 96, 255, 96, 96, 96, 255, 96, 96, 96, 255, 96, 96, 96, 255};

constexpr const char* kTopShield = "ControlButton_TopShield_By_Pvm_2021_06_04";
constexpr const char* kBottomShield = "ControlButton_BottomShield_By_Pvm_2021_06_04";
constexpr const char* kShieldFrame = "empty_for_crash.png";
constexpr float kLayerShieldFactor = 3;

std::string fileName(const char* format, int id) {
    char name[64];
    std::snprintf(name, sizeof name, format, id);
    return name;
}

/// Each run of decimal digits as "%d", so that lines differing only in numbers count together.
std::string withoutNumbers(const std::string& line) {
    // "hp 120/300" becomes "hp %d/%d". Signs and decimal points stay, so "-1.5" becomes "-%d.%d".
    std::string out;
    for (size_t i = 0; i < line.size();) {
        if (!std::isdigit(static_cast<unsigned char>(line[i]))) {
            out += line[i++];
            continue;
        }
        while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i])))
            ++i;
        out += "%d";
    }
    return out;
}

/// One line per distinct text in byte order: count, a tab, the text with its line breaks as tabs.
std::string countedReport(const std::vector<std::string>& lines) {
    std::map<std::string, int> counts;
    for (const std::string& line : lines)
        ++counts[line];
    std::string out;
    for (const auto& [text, count] : counts) {
        std::string flat = text;
        // Lines built from platform, event and parameters contain line breaks; flattening them
        // keeps each record on one line of the report.
        for (char& c : flat) {
            if (c == '\n') c = '\t';
        }
        out += std::to_string(count) + "\t" + flat + "\n";
    }
    return out;
}

void moveTo(engine::Node* node, engine::Scene* scene) {
    // Runs on every update, so a node already in the scene is left alone. A null node is accepted,
    // since a debug button may not have been created.
    if (!node || node->getParent() == scene) return;
    if (node->getParent()) {
        pz::node::changeParentNode(node, scene);
    } else {
        scene->addChild(node);
    }
}

}  // namespace

PzLog& PzLog::instance() {
    // Never destroyed: the log outlives every scene and the engine's own teardown.
    static PzLog* const log = new PzLog();
    return *log;
}

PzLog::PzLog() = default;
PzLog::~PzLog() = default;

void PzLog::enableInit() {
    // The button has no parent yet; update() puts it into the scene.
    mainSwitchButton = createDebugButton(kMainSwitchTitle, kMainSwitchFontSize);
    mainSwitchButton->addTargetWithActionForControlEvents(this, &PzLog::clickMainSwitch, getAllControlEvent());
    mainSwitchButton->setPosition(posInVisibleSize(50, 93));
    mainSwitchButton->setVisible(true);
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    // Keeps a repeated call from scheduling the update a second time.
    if (!scheduler->hasUpdate(this)) {
        scheduler->scheduleUpdate([this](float seconds) { update(seconds); }, this, kUpdatePriority, false);
    }
    logData.setMainDataKey(kDataKey);
    logData.setBackEvent(kBackgroundEvent);
    // Restores the state that clickMainSwitch stores under the same key, with off as the default.
    mainSwitch = logData.getBoolForKey(mainSwitchKey, false);
}

void PzLog::visualLog(const std::string& line) {
    if (!enable()) return;
    std::string text = line;
    // The note becomes part of the stored text, so it appears in the files and the panel, and the
    // reports count a line with it apart from the same line without it.
    if (VorlundFile::getInstance()->getGTStatisticsUserState() == 0) text += kNotUploaded;
    AllLog.push_back(text);
    saveLogToLocal();
    reportLogToLocal();
    // Lines that arrive while the switch is off go to AllLog only; turning it on later does not
    // bring them to the panel.
    if (mainSwitch) showLogs.push_back(text);
}

void PzLog::visualLog(const std::string& platform, const std::string& event, const std::string& params) {
    if (!enable()) return;
    visualLog("平台:" + platform + "\n事件:" + event + "\n参数:" + params);
}

void PzLog::visualLog(const std::string& platform, const std::string& event,
                      const std::map<std::string, std::string>& params) {
    // Checked here as well, to avoid joining the parameters for nothing. Each pair ends in a
    // comma, so a=1 and b=2 give "a:1,b:2,".
    if (!enable()) return;
    std::string joined;
    for (const auto& [key, value] : params)
        joined += key + ":" + value + ",";
    visualLog(platform, event, joined);
}

void PzLog::setLogPath(const std::string& folder) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!enable() || !files->isDirectoryExist(folder)) return;
    LogFilePath = folder;
    // Takes the first number whose log file does not exist yet: with files 1 and 2 present it is
    // 3, with 1 and 3 present it is 2. The two report files share that number without being
    // checked.
    int id = 1;
    while (files->isFileExist(folder + "/" + fileName(LogFileFormat, id)))
        ++id;
    LogFileID = id;
}

void PzLog::writeFile(const char* format, const std::string& text) const {
    const std::string path = LogFilePath + "/" + fileName(format, LogFileID);
    // Goes to stderr because reporting it through visualLog would lead straight back to this
    // function.
    if (!engine::FileUtils::getInstance()->writeStringToFile(text, path))
        std::fprintf(stderr, "debug log: cannot write %s\n", path.c_str());
}

void PzLog::saveLogToLocal() {
    if (!enable() || LogFilePath.empty()) return;
    std::string text;
    const size_t n = AllLog.size();
    // Newest first: of three lines, [1] is the last one logged and [3] the first. A line's number
    // therefore grows as others follow it.
    for (size_t i = 1; i <= n; ++i)
        text += "[" + std::to_string(i) + "]\n" + AllLog[n - i] + "\n";
    writeFile(LogFileFormat, text);
}

void PzLog::reportLogToLocal() {
    if (!enable() || LogFilePath.empty()) return;
    // The first report counts identical lines; the second counts lines that are identical once
    // their numbers are replaced.
    writeFile(ReportFileFormat, countedReport(AllLog));
    std::vector<std::string> shapes;
    shapes.reserve(AllLog.size());
    for (const std::string& line : AllLog)
        shapes.push_back(withoutNumbers(line));
    writeFile(ReportFileFormat2, countedReport(shapes));
}

void PzLog::debugNodes(const std::vector<engine::Node*>& nodes) {
    for (engine::Node* node : nodes) {
        if (!node) continue;
        node->setVisible(mainSwitch);
        // The pool runs this on every update, so a change of either switch reaches the node
        // without another call. Until the first run only the visibility has been set.
        funcPool.insert(node, [this, node] {
            node->setVisible(mainSwitch);
            refEnable(node, debugSwitch);
        });
    }
}

void PzLog::showPanel(engine::Scene* scene) {
    // Keeps the lines that were queued first and drops the rest from the panel; they are still in
    // AllLog and the files.
    if (showLogs.size() > static_cast<size_t>(kMaxShownLines)) showLogs.resize(kMaxShownLines);
    std::string text;
    for (const std::string& line : showLogs)
        text += line + "\n\n";
    // Emptied before the scene check, so lines queued while there is no scene are dropped instead
    // of piling up. It also stops the next update from building the same panel again.
    showLogs.clear();
    if (!scene) return;

    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::Label* lines = engine::Label::createWithSystemFont(text, engine::Label::kDefaultFont, kLogFontSize);
    lines->setColor(debugSwitch ? kDebugRed : kQuietGrey);
    lines->setPosition(posInVisibleSize(50, 50));
    visualInSize(lines, visible);
    engine::Label* hint = engine::Label::createWithSystemFont(kCloseHint, engine::Label::kDefaultFont, kHintFontSize);
    hint->setPosition(posInVisibleSize(50, 10));
    engine::ControlButton* closer = engine::ControlButton::create();
    unifyTitle(closer, "", false);
    // Twice the visible size, so that the button covers the screen although it does not sit at the
    // centre, and a tap anywhere closes the panel.
    closer->setPreferredSize(visible * 2);
    closer->setPosition(posInVisibleSize(50, 10));
    closer->setEnabled(true);
    closer->addTargetWithActionForControlEvents(this, &PzLog::clickCloseLog, getAllControlEvent());

    engine::LayerColor* panel = engine::LayerColor::create(kPanelColour, visible.width, visible.height);
    panel->addChild(lines);
    panel->addChild(closer);
    panel->addChild(hint);
    addShield(panel, BOTTOM);
    // The button carries its own panel because logPanel remembers only the newest one, and a new
    // panel can open while an older one is still showing.
    closer->setUserData(panel);
    scene->addChild(panel);
    logPanel = panel;
}

void PzLog::update(float) {
    engine::Scene* scene = getVisualScene();
    // A panel is built only when new lines are waiting, and showPanel empties the queue, so each
    // batch gets one panel.
    if (mainSwitch && !showLogs.empty()) showPanel(scene);
    // Runs before the scene check, so registered nodes follow the switches even when there is no
    // current scene.
    funcPool.triggerAll();
    if (!scene) return;
    // Repeated on every update because the current scene can change; the buttons move along with
    // it.
    moveTo(mainSwitchButton, scene);
    moveTo(debugSwitchButton, scene);
}

void PzLog::clickMainSwitch(engine::Ref*, engine::Control::EventType event) {
    // The handler is registered for every control event, so without this test a single tap could
    // flip the switch several times.
    if (event != EventType::TOUCH_UP_INSIDE || !enable()) return;
    mainSwitch = !mainSwitch;
    logData.setBoolForKey(mainSwitchKey, mainSwitch);
}

void PzLog::clickDebugSwitch(engine::Ref*, engine::Control::EventType event) {
    // The new state is whatever the installed function returns; without one a click does nothing.
    if (event != EventType::TOUCH_UP_INSIDE || !enable() || !debugSwitchFunc) return;
    debugSwitch = debugSwitchFunc();
}

void PzLog::clickCloseLog(engine::Ref* sender, engine::Control::EventType event) {
    if (event != EventType::TOUCH_UP_INSIDE) return;
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    // The button is a child of this panel, so it leaves the scene too and is not used after this.
    if (auto* panel = static_cast<engine::Node*>(button->getUserData())) panel->removeFromParent();
    logPanel = nullptr;
}

int PzLog::getAllControlEvent() {
    // Sets one bit for each event, so three events would give 1 + 2 + 4 = 7. The mask is worked
    // out once, on the first call.
    static const int all = [] {
        int mask = 0;
        for (int bit = 0; bit < engine::Control::kEventCount; ++bit)
            mask |= 1 << bit;
        return mask;
    }();
    return all;
}

engine::Vec2 PzLog::posInVisibleSize(float x, float y) {
    return pz::node::posInVisibleSize(x, y);
}

engine::Scene* PzLog::getVisualScene() {
    return pz::node::getVisualScene();
}

void PzLog::visualInSize(engine::Node* node, const engine::Size& size) {
    const engine::Size& own = node->getContentSize();
    if (size.width <= 0 || size.height <= 0) return;
    // The larger ratio decides, so both sides fit: 1000 by 400 in 500 by 400 gives 2 and a scale
    // of 0.5. A node that already fits keeps its scale.
    const float r = std::max(own.width / size.width, own.height / size.height);
    if (r > 1) node->setScale(1 / r);
}

void PzLog::unifyTitle(engine::ControlButton* button, const std::string& title, bool fit) {
    // All four states get the same title, so the text does not change when the button is pressed
    // or disabled.
    for (State state : {State::DISABLED, State::HIGHLIGHTED, State::NORMAL, State::SELECTED})
        button->setTitleForState(title, state);
    if (!fit) return;
    if (engine::Label* label = button->getTitleLabel()) button->setPreferredSize(label->getContentSize() * kFitMargin);
}

void PzLog::unifyBackground(engine::Ref* object, const std::string& normal, std::string highlighted,
                            std::string disabled, std::string selected) {
    auto* button = dynamic_cast<engine::ControlButton*>(object);
    if (!button) return;
    // An empty name falls back to the normal picture. The names are taken by value so that they
    // can be filled in here.
    for (std::string* name : {&highlighted, &disabled, &selected}) {
        if (name->empty()) *name = normal;
    }
    button->setBackgroundSpriteFrameForState(pz::sprite::getSpriteFrameU(normal), State::NORMAL);
    button->setBackgroundSpriteFrameForState(pz::sprite::getSpriteFrameU(highlighted), State::HIGHLIGHTED);
    button->setBackgroundSpriteFrameForState(pz::sprite::getSpriteFrameU(disabled), State::DISABLED);
    button->setBackgroundSpriteFrameForState(pz::sprite::getSpriteFrameU(selected), State::SELECTED);
}

void PzLog::cacheImage(const std::string& name, const unsigned char* rgba) {
    engine::TextureCache* textures = engine::TextureCache::getInstance();
    // Each new debug button asks for the same pictures again; one already in the texture cache is
    // not rebuilt.
    if (textures->getTextureForKey(name)) return;
    auto image = engine::makeRef<engine::Image>();
    if (!image->initWithRawData(rgba, kPictureSide, kPictureSide, false)) return;
    engine::Texture2D* texture = textures->addImage(image, name);
    if (!texture) return;
    engine::SpriteFrame* frame =
        engine::SpriteFrame::createWithTexture(texture, engine::Rect(engine::Vec2(), texture->getContentSize()));
    // The frame gets the same name as the texture, and that is the name createDebugButton passes
    // to unifyBackground.
    engine::SpriteFrameCache::getInstance()->addSpriteFrame(frame, name);
}

engine::ControlButton* PzLog::createDebugButton(const std::string& title, float fontSize) {
    // The pictures have to be cached before unifyBackground looks up their frames.
    cacheImage(kScarlet, kScarletBytes);
    cacheImage(kBlack, kBlackBytes);
    cacheImage(kGrey, kGreyBytes);
    engine::ControlButton* button = engine::ControlButton::create(title, engine::Label::kDefaultFont, fontSize);
    unifyTitle(button, title, false);
    unifyBackground(button, kScarlet, kBlack, kGrey, "");
    if (engine::Label* label = button->getTitleLabel()) button->setPreferredSize(label->getContentSize() * kFitMargin);
    button->setZoomOnTouchDown(false);
    return button;
}

void PzLog::refEnable(engine::Ref* object, bool on) {
    // Buttons are switched on or off, and labels only change colour. Other kinds of object are
    // left as they are.
    if (auto* button = dynamic_cast<engine::ControlButton*>(object)) {
        button->setEnabled(on);
    } else if (auto* label = dynamic_cast<engine::Label*>(object)) {
        label->setColor(on ? kDebugRed : kQuietGrey);
    }
}

void PzLog::addShield(engine::Node* node, ShieldPos position) {
    // The name doubles as a marker: a node that already has this shield does not get a second one.
    // Positions other than TOP and BOTTOM add nothing.
    const char* name = position == TOP ? kTopShield : position == BOTTOM ? kBottomShield : nullptr;
    if (!name || node->getChildByName(name)) return;
    // The extreme orders put the shield above or below the node's other children, whatever usual
    // order those have.
    const int order = position == TOP ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
    engine::ControlButton* shield = engine::ControlButton::create();
    unifyTitle(shield, "", false);
    engine::SpriteFrame* frame = pz::sprite::getSpriteFrameU(kShieldFrame);
    for (State state : {State::NORMAL, State::HIGHLIGHTED, State::DISABLED, State::SELECTED})
        shield->setBackgroundSpriteFrameForState(frame, state);
    shield->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const engine::Size& size = node->getContentSize();
    const bool layer = dynamic_cast<engine::Layer*>(node) != nullptr;
    // Centred on a layer, three times its size reaches one full layer width or height beyond each
    // edge. Other nodes are covered exactly.
    shield->setPreferredSize(size * (layer ? kLayerShieldFactor : 1));
    shield->setPosition(size.width / 2, size.height / 2);
    shield->setZoomOnTouchDown(false);
    node->addChild(shield, order, name);
    node->sortAllChildren();
}

void PzLog::pzTest() {
    setEnable(true);
    setEnable(false);
    // The members are passed on unchecked, since debugNodes skips null entries.
    if (QCoreLayer* demo = pz::stb::safeLoadFromSTB<QCoreLayer>(kDemoScene, nullptr))
        debugNodes({demo->getMember("sprite"), demo->getMember("subLayer"), demo->getMember("button")});
    visualLog("log");
    visualLog("platform", "event", "content");
    visualLog("platform", "event", std::map<std::string, std::string>{{"key1", "value1"}, {"key2", "value1"}});
    setLogPath(engine::FileUtils::getInstance()->getWritablePath());
}
