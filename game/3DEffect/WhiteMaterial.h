// The plain white material (ambient, diffuse and emissive 1, 1, 1, 1, no
// texture) that the fixed-function effect draws apply before their picture.
#pragma once

// Applies it with MODULATE on the framework's device (main thread).
void applyWhiteMaterial();
