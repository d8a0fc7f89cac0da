/// What the jigsaw board asks of the level scene that holds it: its named nodes, the tray page, the zoom of the
/// board view, and the callbacks of the tutorial, the win and the share video. The level scene implements it;
/// the board calls some of these from inside its own constructor, so they must work before the board is stored.
#pragma once

#include <string>

#include "engine/core/Types.h"
#include "util/Json.h"

namespace engine {
class Label;
class Node;
class RenderTexture;
}  // namespace engine

class jigsawScrollView;

class IJigsawBoardScene {
public:
    virtual ~IJigsawBoardScene() = default;

    /// The scene layer itself: the board shields it from touches at a win and during a hint move.
    virtual engine::Node* getSceneLayer() = 0;
    /// The member "lyBoard": the board's game layer, whose content size is the board's container.
    virtual engine::Node* getBoardLayer() = 0;
    /// The member "nTopHeight", whose centre marks the lower edge of the top bar; null when absent.
    virtual engine::Node* getTopHeightNode() = 0;
    /// The member "lbEditorStatus", the editor's status text; null when absent.
    virtual engine::Label* getEditorStatusLabel() = 0;

    /// The tray page now shown, or null when there is no tray.
    virtual jigsawScrollView* getQyScrollView() const = 0;
    /// The ids of the pieces in the tray, in tray order, as a JSON array.
    virtual pz::Json getPiecesBottomProfile() const = 0;
    virtual float getScrollViewZoomScale() const = 0;
    virtual engine::Size getBottomScrollViewCellSize() const = 0;

    /// Hides or shows the tutorial hand.
    virtual void controlFingerHide(bool hide) = 0;
    virtual void onGuideStart(bool showBackdrop) = 0;
    virtual void onGuideFinish(bool keepTray) = 0;
    /// Preloads the completion animation.
    virtual void cacheAllCompletedOverSkel() = 0;
    /// Plays the preloaded completion animation; returns its duration.
    virtual float playAllCompletedOverSkel() = 0;
    /// Moves the board view back to rest.
    virtual void restoreLayer() = 0;
    /// Opens the win panel.
    virtual void openOverLayer() = 0;
    /// The scene's flag for routing touches to the board.
    virtual void setTouchFlag(bool enabled) = 0;
    /// The layer's click-allowed flag.
    virtual void setClickAllowed(bool allowed) = 0;
    /// Progress of the share video; the render texture is the frame just written.
    virtual void _updateVMPercent(int percent, engine::RenderTexture* frame) = 0;
};
