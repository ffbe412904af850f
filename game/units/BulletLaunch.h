// What the torso states share to launch a bullet: where a fire node sends it
// and handing it to the battle.
#pragma once

#include <d3dx9math.h>

#include <cstdint>

class AbstractBullet;
class CommandUnit;

// The start at the unit's fire node and the velocity along the node's -z at
// that speed.
void launchFromNode(CommandUnit& unit, int32_t node, float speed, D3DXVECTOR3* start, D3DXVECTOR3* velocity);
// Adds the bullet to the unit's battle object list; deletes it when the unit
// has no battle or the battle no list. Nothing for null.
void addToBattle(CommandUnit& unit, AbstractBullet* bullet);
