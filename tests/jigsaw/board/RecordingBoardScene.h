// The level scene as the board tests show it to the board: its board node, top bar and editor label, the tray page
// and its contents, and every call the board makes, recorded. Each stage lays out the nodes as its tests need.
#pragma once

#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/RenderTexture.h"
#include "jigsaw/board/IJigsawBoardScene.h"
#include "util/Json.h"

namespace tembril::test {

class RecordingBoardScene : public IJigsawBoardScene {
public:
    engine::Node* getSceneLayer() override { return layer.get(); }
    engine::Node* getBoardLayer() override { return board.get(); }
    engine::Node* getTopHeightNode() override { return withTopHeight ? top.get() : nullptr; }
    engine::Label* getEditorStatusLabel() override { return withStatus ? status.get() : nullptr; }
    jigsawScrollView* getQyScrollView() const override { return page; }
    pz::Json getPiecesBottomProfile() const override {
        ++profileReads;
        return pz::Json(trayIds);
    }
    float getScrollViewZoomScale() const override { return zoomScale; }
    engine::Size getBottomScrollViewCellSize() const override { return trayCellSize; }
    void controlFingerHide(bool hide) override { fingerHidden = hide; }
    void onGuideStart(bool showBackdrop) override { guideStarts.push_back(showBackdrop); }
    void onGuideFinish(bool) override { ++guideFinishes; }
    void cacheAllCompletedOverSkel() override { ++completionPreloads; }
    float playAllCompletedOverSkel() override {
        ++completionAnimations;
        return 0;
    }
    void restoreLayer() override { ++restores; }
    void openOverLayer() override { ++overLayers; }
    void setTouchFlag(bool enabled) override { touchFlag = enabled; }
    void setClickAllowed(bool allowed) override { clickAllowed = allowed; }
    void _updateVMPercent(int percent, engine::RenderTexture* frame) override {
        percents.push_back(percent);
        if (frame) frameSizes.emplace_back(frame->getPixelsWide(), frame->getPixelsHigh());
    }

    // What the stage lays out.
    engine::RefPtr<engine::Node> layer, board, top;
    engine::RefPtr<engine::Label> status;
    jigsawScrollView* page = nullptr;
    std::vector<int> trayIds;
    float zoomScale = 1;
    engine::Size trayCellSize{100, 100};
    bool withTopHeight = true;
    bool withStatus = true;

    // What the board did.
    mutable int profileReads = 0;
    bool fingerHidden = false;
    std::vector<bool> guideStarts;
    int guideFinishes = 0;
    int completionPreloads = 0;
    int completionAnimations = 0;
    int restores = 0;
    int overLayers = 0;
    bool touchFlag = true;
    bool clickAllowed = true;
    std::vector<int> percents;
    std::vector<std::pair<int, int>> frameSizes;
};

}  // namespace tembril::test
