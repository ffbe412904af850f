// The fixed-function additive draw of the bullets' tracers, flames and beam
// glows: z tests without z writes, no lighting, blending source alpha onto
// the target; and back to the fixed defaults. Main thread.
#pragma once

// withoutFog also switches fog off (and endAdditiveDraw back on).
void beginAdditiveDraw(bool withoutFog);
// Z tests and writes on, lighting on, blending off with source alpha over
// inverse source alpha.
void endAdditiveDraw(bool withoutFog);
