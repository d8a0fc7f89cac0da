/// How the piece tray reports to the level scene: a page that ran out of pieces, a page that holds a joined
/// group, a page shown, a category button chosen. Categories: 0 all, 1 edge, 2 top left, 3 top right,
/// 4 bottom left, 5 bottom right. Every report is empty here; the level layer answers them.
#pragma once

class jigsawContainerKitDelegate {
public:
    virtual ~jigsawContainerKitDelegate() = default;
    virtual void jigsawSubScrollViewCompleted(int /*category*/) {}
    virtual void jigsawSubScrollViewNotSinglePiece(int /*category*/) {}
    virtual void jigsawSubScrollViewSelected(int /*category*/) {}
    virtual void jigsawButtonGroupSelected(int /*category*/) {}
};
