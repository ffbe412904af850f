// What the 3D engine's drawing code needs of the framework: the device, the
// matrix stack whose top places what is drawn, and the camera's view matrix.
// Whoever owns the device publishes one as the current context (the framework
// in the program, a fixture in the tests); drawing code reaches it through
// RenderContext::current on the main thread.
#pragma once

#include <d3d9.h>
#include <d3dx9math.h>

namespace QZCommonLib {

class RenderContext {
public:
    // Keeps a reference to the device; the matrix stack starts at identity.
    explicit RenderContext(IDirect3DDevice9* device);
    ~RenderContext();
    RenderContext(const RenderContext&) = delete;
    RenderContext& operator=(const RenderContext&) = delete;

    // The context drawing code uses; null until one is published.
    static RenderContext* current();
    static void setCurrent(RenderContext* context);

    IDirect3DDevice9* device() const { return device_; }

    // ------------------------------------------------------------ matrix stack
    // translate and multMatrix multiply on the local side: the newest
    // transform applies first to a vertex.

    void pushMatrix();
    void popMatrix();
    void loadIdentity();
    void translate(float x, float y, float z);
    void multMatrix(const D3DXMATRIX& matrix);
    const D3DXMATRIX& top() const;
    // Sets the top of the stack as the device's world transform, or hands it
    // to the installed effect hook.
    void applyWorldMatrix();

    // ------------------------------------------------------------ camera

    // Stores the view matrix and sets it on the device.
    void setViewMatrix(const D3DXMATRIX& view);
    const D3DXMATRIX& viewMatrix() const { return view_; }

private:
    IDirect3DDevice9* device_;
    ID3DXMatrixStack* stack_ = nullptr;
    D3DXMATRIX view_;
};

}  // namespace QZCommonLib
