/*
 * Turns a fire node's world matrix into a bullet's start point and velocity, and hands the
 * finished bullet to the battle or frees it.
 */
#include "game/units/BulletLaunch.h"

#include "commonlib/framework/AutonomousObjectList.h"
#include "game/battle/IGameInformation.h"
#include "game/units/AbstractBullet.h"
#include "game/units/CommandUnit.h"

void launchFromNode(CommandUnit& unit, int32_t node, float speed, D3DXVECTOR3* start, D3DXVECTOR3* velocity) {
    D3DXMATRIX m;
    unit.getWorldMatrix(&m, node, -1);
    const D3DXVECTOR3 origin(0, 0, 0), ahead(0, 0, -1);
    D3DXVECTOR3 end;
    D3DXVec3TransformCoord(start, &origin, &m);
    // Both points go through the same matrix, so the node's position cancels out in the
    // difference, while any scale in the matrix also scales the speed.
    D3DXVec3TransformCoord(&end, &ahead, &m);
    *velocity = (end - *start) * speed;
}

void addToBattle(CommandUnit& unit, AbstractBullet* bullet) {
    if (bullet == nullptr) return;
    IGameInformation* game = unit.getGameInformation();
    QZCommonLib::AutonomousObjectList* list = game != nullptr ? game->getObjectList() : nullptr;
    if (list != nullptr) {
        list->add(bullet);
    } else {
        delete bullet;
    }
}
