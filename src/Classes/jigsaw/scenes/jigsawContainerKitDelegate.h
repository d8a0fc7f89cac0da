/// How the piece tray and its category buttons report to the level scene. Every operation is empty here; the level
/// scene overrides the ones it answers.
#pragma once

class jigsawContainerKitDelegate {
public:
    virtual ~jigsawContainerKitDelegate() = default;
    /// One group on the board holds every piece of the category.
    virtual void jigsawSubScrollViewCompleted(int category) { (void)category; }
    virtual void jigsawSubScrollViewNotSinglePiece(int category) { (void)category; }
    virtual void jigsawSubScrollViewSelected(int category) { (void)category; }
    /// A category button was chosen.
    virtual void jigsawButtonGroupSelected(int category) { (void)category; }
};
