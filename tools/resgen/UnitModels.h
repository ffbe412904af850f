// The models of the sample units: each kind's body, recognisably a piloted
// combat machine (legs or tracks, hips, torso, head, arms, back pack and
// thrusters, the built-in guns of its weapons), posed by the unit motions
// (UnitPoses.h) at 160 key units per frame; the held weapons and shields;
// and the two side colour schemes' texture atlases with panel lines and
// markings. Each model has an "L_" twin of fewer triangles with the same
// nodes and tracks.
#pragma once

#include "tools/resgen/ImageWriter.h"
#include "tools/resgen/ModelWriter.h"
#include "tools/resgen/SampleUnits.h"

#include <d3dx9math.h>

#include <initializer_list>
#include <string>
#include <utility>

namespace resgen {

// The nodes every body has: the lower body under "b_main", the upper body
// under "b_body_angl" with "w_grip1" (right hand), "s_grip1" (left forearm),
// "etc_grip1" (left hand), "bp_l", "bp_r", the thrusters "mbp" to "mbp_3"
// and "b_arm_r", the right shoulder's control joint that aims the hand
// weapons; the built-in guns add their control node and fire nodes (the
// name, then "_1" on), a heat rod "HeatRod" with the melee fire nodes
// "b_start", "b_goal", "b_mid" on the left forearm. A tracked kind's body
// also has its running gear under "vt_root", the nodes its crawler
// description names: road wheels "tenrin_KK_r"/"_l" on their axles
// "tenrin_KK_r_jiku", the drive sprocket "kudourin_00" and the idler
// "kudourin_01", the return rollers "sijirin_00" and "sijirin_01", and the
// belt's path points "ritai_NN".
ModelFile unitBody(const SampleUnit& unit, bool lowDetail);
// In the hand's frame: the grip at the origin, the barrel along -z, the top
// along +y; fire points "weapon1" (and "weapon1_1" to "weapon1_4" on the
// beam rifle), "ct1" where a gun ejects, and the blade nodes "B_start",
// "B_goal", "B_mid" (no "weapon1") on the melee hilts and the twin spear.
// A shield faces -z.
ModelFile weaponModel(WeaponShape shape, bool lowDetail);
// One plate of a belt, right or left (its end connector outside): along z,
// its grousers up.
ModelFile beltLink(bool right);
// The prototype file of a weapon shape's scripts ("WP_MG.GDT").
std::string weaponPrototype(WeaponShape shape);
// A link of the heat rod's whip as the whip draws it: from its origin 1.1
// along -z (the spacing of the whip's curve points), the tip link tapering
// to a point.
ModelFile whipLinkModel(bool tip);

// The atlases: eight bands of the side's colours (UnitModels.cpp lists them).
Picture bodyTexture(int32_t side);
Picture weaponTexture(int32_t side);

// The node rotation that turns as the engine's matrix rotations
// (D3DXMatrixRotationAxis) by each angle about each axis, in the order they
// apply; the node tree applies a node's quaternion inverted.
QZCommonLib::Quaternion jointRotation(std::initializer_list<std::pair<D3DXVECTOR3, float>> steps);

}  // namespace resgen
