// The animated button with icons, and the table cell layer: their creation and the icon setter.
#include "ui/PzCoreButton.h"

#include "engine/widgets/Sprite.h"
#include "ui/QCTableViewCell.h"
#include "util/PzSprite.h"

PzCoreButton* PzCoreButton::create() {
    return newSceneLayer<PzCoreButton>();
}

void PzCoreButton::setBtnIcon(const std::string& frameName) {
    for (const std::string* name : {&_iconName1, &_iconName2, &_iconName3})
        if (auto* icon = getMember<engine::Sprite>(*name)) pz::sprite::setSpriteU(icon, frameName);
}

QCTableViewCell* QCTableViewCell::create() {
    return newSceneLayer<QCTableViewCell>();
}
