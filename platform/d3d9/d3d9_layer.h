// What the device layer offers beyond Direct3D 9: the per-frame counters that
// benchmarks read, the switches of the benchmark's reference frames, and the
// test hook that makes the callers' device-loss path reachable.
#pragma once

#include "d3d9.h"

#include <cstdint>

namespace platform::d3d9 {


struct DeviceCounters {
    uint64_t drawCalls;
    uint64_t glCalls;
    uint64_t programSwitches;  // glUseProgram calls that changed the program
    uint64_t programBuilds;    // GLSL programs compiled and linked
    uint64_t triangles;        // of the triangle lists, strips and fans drawn
    // Of every level of each texture the frame's draws sample, once a texture
    // (render targets not counted).
    uint64_t textureBytes;
};

// The counts of the frame in progress, and of the last frame Present ended.
DeviceCounters currentFrameCounters(IDirect3DDevice9* device);
DeviceCounters lastFrameCounters(IDirect3DDevice9* device);

// Reference switches (both on by default). Shadowing off: every draw sets
// every GL state again. Program cache off: the fixed-function program is
// generated and built again whenever the state it depends on changed.
void setStateShadowing(IDirect3DDevice9* device, bool on);
void setProgramCache(IDirect3DDevice9* device, bool on);

// Test hook: the next Present answers D3DERR_DEVICELOST, then
// TestCooperativeLevel answers D3DERR_DEVICENOTRESET until Reset.
void forceDeviceLoss(IDirect3DDevice9* device);

}  // namespace platform::d3d9
