/// The game's start-up and the small services it leaves for the rest of the game: the start sequence, the
/// background and foreground hooks, the shader cache, grey sprites and the switch to the line-game scene.
#pragma once

#include <string>

#include "engine/core/Types.h"

namespace engine {
class Director;
class EventDispatcher;
class FileUtils;
class Scheduler;
class Sprite;
class SpriteFrameCache;
class TextureCache;
class UserDefault;
}  // namespace engine

class WXController;

/// True in shipped builds; when false the frame-statistics overlay is on from launch.
extern bool g_release;

/// The engine handles the game reaches through one record, filled once by `StartGame`.
struct EngineHandles {
    engine::FileUtils* files = nullptr;
    engine::Director* director = nullptr;
    engine::Scheduler* scheduler = nullptr;
    engine::TextureCache* textures = nullptr;
    engine::SpriteFrameCache* frames = nullptr;
    engine::EventDispatcher* events = nullptr;
    engine::UserDefault* store = nullptr;
};
extern EngineHandles g_engine;

/// The game controller, made by `StartGame`.
extern WXController* wx_Ctrl;

/// The design width and height.
inline constexpr float kDesignWidth = 640;
inline constexpr float kDesignHeight = 1136;
/// The design size a screen gets: the width is kept on screens narrower than 640:1136, the height on all others.
struct DesignFit {
    engine::Size size;
    bool widthFixed = false;
};
DesignFit designFitForFrame(float frameWidth, float frameHeight);

/// The game's start-up, once, at the end of the launch sequence.
void StartGame();
/// Pauses the audio, tells "appEnterBackground", then the SDK.
void pro_applicationDidEnterBackground();
/// Resumes the audio, tells "appEnterForeground", then the SDK.
void pro_applicationWillEnterForeground();

/// Builds a program from the fragment file and the vertex file (the engine's sprite vertex shader when the
/// vertex name is empty) and caches it under the key. False, with a log line, when a file or the build fails.
bool cacheShader(const std::string& vertexFile, const std::string& fragmentFile, const std::string& key);
/// Draws the sprite in grey (the cached "gray" program) or with the standard sprite program.
void graySprite(engine::Sprite* sprite, bool gray);
/// Puts a new scene with the line-game layer in place of the running one. The argument is not used.
void GoToTembrilGameScene(int unused = 0);
/// Nothing to do; kept for its callers.
void updateLevelFinish();
