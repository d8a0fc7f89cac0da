/// The animated button with icons: a scene-backed layer whose file binds its control to "OnClickSTBButton" and
/// has "down" and "up" sequences, and names up to three icon sprites.
#pragma once

#include <string>

#include "ui/QCoreLayer.h"

class PzCoreButton : public QCoreLayer {
public:
    static PzCoreButton* create();

    /// Shows the frame (or picture) of that name in each icon sprite the file has; an unknown name changes none.
    virtual void setBtnIcon(const std::string& frameName);

    // Member names of the three icon sprites.
    std::string _iconName1 = "icon1";
    std::string _iconName2 = "icon2";
    std::string _iconName3 = "icon3";
};
