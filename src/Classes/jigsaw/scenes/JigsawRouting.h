/// Moving between the jigsaw screens: the picture wall, a jigsaw level and the block-puzzle variant's scenes each
/// open from their scene file with a set of JSON parameters, and the resume record hears which scene was opened
/// with which parameters. Also the play-mode queries of the variant. The level configuration and the save key of
/// a level are in jigsaw/data/JigsawLevelKeys.h.
#pragma once

#include <string>

#include "util/Json.h"

/// The parameters a new scene's layer receives before its set-up runs.
using JigsawSceneParams = pz::Json::object;

// Scene files of the routes.
constexpr const char* kGallerySceneFile = "gem_jigsawMapLayer.kelream";
constexpr const char* kJigsawSceneFile = "jg_gameLayer.kelream";
constexpr const char* kJigsawAutoPlaySceneFile = "jg_gameLayerAutoPlay.kelream";
constexpr const char* kDaily7070SceneFile = "gameLayerChallenge.kelream";
constexpr const char* k2D7070SceneFile = "gameLayer.kelream";
/// How long the running scene fades out before a faded level opens.
constexpr float kJigsawSceneFadeSeconds = 0.2f;

/// Opens the picture wall at once; records it as the wall.
void _toGalleryScene(const JigsawSceneParams& params);
/// Opens a jigsaw level (the autoplay scene while autoplay is on), fading for 0.2 s with `fade`; records it.
void _toJigsawScene(const JigsawSceneParams& params, bool fade);
/// The variant's daily scene, opened at once and recorded. Nothing in the game calls it.
void _toDaily7070Scene(const JigsawSceneParams& params);
/// The variant's plain scene, opened at once and not recorded. Nothing in the game calls it.
void _to2D7070Scene(const JigsawSceneParams& params);
/// Does nothing.
void _to3D7070Scene(const JigsawSceneParams& params);
/// Always true: a level's next-level request goes back to the wall for an interstitial.
bool _toShowJigsawAD(int level);

/// The profile's current play-mode index.
int _ModeIndex7070();
/// The mode number of the current play-mode record; 0 when the index names no record.
int _Mode7070();
/// The block type of the current play-mode record; 0 when the index names no record.
int _BlockType7070();
