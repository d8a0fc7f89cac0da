/// The scene animations of a jigsaw level: the one way of creating a level skeleton and starting its kind of
/// play, and the placement constants that every board sets from its level's scene-scale flag.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Types.h"
#include "jigsaw/board/MapCfgKernal.h"

namespace engine {
class Node;
}

/// Origin offset added to every scene-animation position.
extern engine::Vec2 g_skelSrcPos;
/// Divisor of a record's `pos`; the scale of the editor's previews.
extern float g_skelOffsetScale;
/// Scale of the editor's preview node.
extern float g_SkelEditAniScale;
/// Offset of the editor's previews.
extern engine::Vec2 g_SkelEditOffset;
/// The global play-speed factor of board moves.
extern float s_playScale;

/// Sets the four placement constants for a level with or without the scene-scale flag.
void setJigsawSkelPlacement(bool sceneScale);

/// A skeleton from `path` + ".skel" when that file exists, else `path` + ".json", with the atlas `path` +
/// ".atlas", at `scale`, already playing its kind `type`; the files are found along the search paths. Never null:
/// files that are missing or broken give an empty node (see `isJigsawSkelLoaded`). The node has no parent.
engine::SkeletonAnimation* createJigsawSkel(const std::string& path, float scale, int type);

/// Whether the node is a skeleton that loaded; false for the empty node of a failed load and for null.
bool isJigsawSkelLoaded(const engine::Node* node);

/// Queues each name once on track 1 and, when the last one ends, queues them all again, for ever. An unknown
/// name breaks the cycle there; an empty list does nothing.
void skelAniCircleRepeat(engine::SkeletonAnimation* animation, const std::vector<std::string>& names);
