// The model file formats, shared by the readers (Object3D, LinkedMesh, the
// materials and tracks) and by resgen's model writer, so that both lay the
// bytes out the same way.
//
// Binary model (".gdt"), all numbers little-endian, float = IEEE single:
//   u8 signature       'p': an i32 version follows; 'P': version 0
//   u32 material count, then one tag byte, then per material (until 'e'):
//     flag tag         'c' flag 0, 'C' i32 flag follows, other: previous flag
//     u32 value, f32[4] ambient, f32[4] diffuse, f32[4] specular, f32 power,
//     [f32 specular scale when the flag is set], f32 emissive scale
//     u8               't': texture record, then the next tag; else the next tag
//                      (not in prototype mode, where the next tag follows at once)
//   u8 'N', then the root node record:
//     u32 child count, name bytes with a NUL, then tags until 'E' or the end:
//     'B' f32 x, y, z, f32 w, x, y, z    rest pose
//     'N' child node record
//     'T' u32 t, 3t vertices of f32 normal[3], uvw[3], position[3]
//     'p' / 'r' u32, u32, then {u32 frame, f32[3] / f32[4], u32 more} until more = 0
//     'v' u8 kind, unless 'X': i32 k, k x {u32 frame, f32 value, extra bytes}
// Texture record: u32 side; side 0: u32 kind (0 empty, 1 u32 w, h, 2 u32 w, h,
//   u8 keyed, u32 key 0x00RRGGBB); then w x h x 3 bytes R, G, B.
#pragma once

#include <cstddef>
#include <cstdint>

namespace QZCommonLib::modelformat {

constexpr uint8_t versionedSignature = 'p';
constexpr uint8_t unversionedSignature = 'P';
// The version resgen writes; from it on node positions are relative to the
// parent (older files hold them in model space).
constexpr int32_t currentVersion = 4;
constexpr int32_t relativePositionsVersion = 4;

constexpr uint8_t endOfMaterials = 'e';
constexpr uint8_t plainMaterial = 'c';
constexpr uint8_t flaggedMaterial = 'C';
constexpr uint8_t textureFollows = 't';
constexpr uint8_t nodeMarker = 'N';

constexpr uint8_t restPoseTag = 'B';
constexpr uint8_t childTag = 'N';
constexpr uint8_t meshTag = 'T';
constexpr uint8_t positionTrackTag = 'p';
constexpr uint8_t rotationTrackTag = 'r';
constexpr uint8_t visibilityTrackTag = 'v';
constexpr uint8_t endOfNodeTag = 'E';

// Visibility track kinds: 'X' has no keys; 'B' and 'T' keys carry extra bytes.
constexpr uint8_t noVisibilityKeys = 'X';
constexpr uint8_t visibilityKindB = 'B';
constexpr uint8_t visibilityKindT = 'T';
constexpr size_t visibilityExtraB = 12;
constexpr size_t visibilityExtraT = 20;
// The kind resgen writes: keys without extra bytes.
constexpr uint8_t visibilityKindPlain = 'V';
// A visibility key above this value means visible.
constexpr float visibleThreshold = 0.5f;

// Bytes of one mesh vertex in the file and in memory.
constexpr size_t vertexBytes = 36;

// Texture record kinds (after a side of 0).
constexpr uint32_t textureEmpty = 0;
constexpr uint32_t textureSized = 1;
constexpr uint32_t textureSizedKeyed = 2;

// Key frames count time units of 1/5000 s; one animation frame is this many.
constexpr int32_t keyFramesPerAnimationFrame = 160;

// Model scripts (".gds") and detail-level scripts (".lod").
constexpr const char* protoKeyword = "PROTO";
constexpr const char* addMotionKeyword = "ADDMOTION";
constexpr const char* addTextureKeyword = "ADDTEXTURE";
constexpr const char* loadKeyword = "LOAD";
constexpr const char* packKeyword = "PACK";

}  // namespace QZCommonLib::modelformat
